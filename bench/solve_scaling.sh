#!/bin/bash
# The solver's ticks per second with 1, 2, 4 and 8 jobs (as many as there are cores) on a level
# whose search takes the whole budget (the slalom's maze with a goal no plan hits), and each
# figure's ratio to one job's. Threads that share nothing hot scale with the cores.
#   bench/solve_scaling.sh [--build DIR] [--budget SECONDS] [--level NAME]
# DIR is a build folder with zeph-cli and the benchmarks (build); SECONDS the budget of each
# search (10); NAME a level of tests/reference/solve_levels.h (slalom_pinpoint).
set -euo pipefail

build=build
budget=10
level=slalom_pinpoint
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --budget) budget=$2; shift 2 ;;
        --level) level=$2; shift 2 ;;
        *) echo "usage: $0 [--build DIR] [--budget SECONDS] [--level NAME]" >&2; exit 2 ;;
    esac
done

cli=$build/cli/zeph-cli
levels=$build/bench/solve_levels
for tool in "$cli" "$levels"; do
    [ -x "$tool" ] || { echo "$0: $tool is not built" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$levels" --write "$work"

cores=$(nproc)
echo "level $level, budget $budget s, $cores cores"
printf '%5s %14s %12s %8s\n' jobs ticks ticks/s ratio
base=
for jobs in 1 2 4 8; do
    [ "$jobs" -le "$cores" ] || break
    status=0
    out=$("$cli" solve "$work/$level.lvl" --jobs "$jobs" --budget "$budget" --seed 1 \
        --out "$work/plan.keys") || status=$?
    # "no plan found in S s (searched N ticks (X s) simulated)", or the plan line's "searched N
    # ticks (X s) simulated in S s".
    if [ "$status" -eq 1 ]; then
        ticks=$(sed -n 's/^no plan found in .* s (searched \([0-9]*\) ticks (.*) simulated)$/\1/p' \
            <<<"$out")
        seconds=$budget
    elif [ "$status" -eq 0 ]; then
        ticks=$(sed -n 's/^plan: .*; searched \([0-9]*\) ticks (.*) simulated in .*/\1/p' <<<"$out")
        seconds=$(sed -n 's/^plan: .*; searched [0-9]* ticks (.*) simulated in \([0-9.]*\) s .*/\1/p' \
            <<<"$out")
    else
        echo "$0: zeph-cli solve failed with status $status" >&2
        exit 1
    fi
    rate=$(awk -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.0f", t / s }')
    [ -n "$base" ] || base=$rate
    ratio=$(awk -v r="$rate" -v b="$base" 'BEGIN { printf "%.2f", r / b }')
    printf '%5s %14s %12s %8s\n' "$jobs" "$ticks" "$rate" "$ratio"
done
