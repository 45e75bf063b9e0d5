#!/usr/bin/env bash
# Soak: a level that never ends, run for one simulated hour without a window (zeph-cli run,
# 72000 ticks of 50 ms) and for a few minutes in the real window under Xvfb (F5, resident
# memory and CPU time sampled from /proc). Prints wall and CPU time and peak memory of both, and whether
# memory grows with run time; exits non-zero if a run ended or memory grew.
#
# usage: bench/soak.sh [--build DIR] [--ticks N] [--gui-seconds N] [--short]
#   --build DIR       a build folder with cli/zeph-cli and app/zeph (default: build-rel, the
#                     Release build without sanitizers that the README's figures come from)
#   --ticks N         headless ticks (default 72000, one simulated hour)
#   --gui-seconds N   length of the GUI run (default 300)
#   --short           2000 ticks and a 20-second GUI run, figures only (no growth verdict)
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1  # no __pycache__ in the source tree
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-rel"
ticks=72000
gui_seconds=300
verdict=1
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$(cd "$2" && pwd)"; shift 2 ;;
        --ticks) ticks="$2"; shift 2 ;;
        --gui-seconds) gui_seconds="$2"; shift 2 ;;
        --short) ticks=2000; gui_seconds=20; verdict=0; shift ;;
        *) echo "usage: $0 [--build DIR] [--ticks N] [--gui-seconds N] [--short]" >&2; exit 2 ;;
    esac
done
cli="$build/cli/zeph-cli"
zeph="$build/app/zeph"
for f in "$cli" "$zeph" /usr/bin/time; do
    [ -x "$f" ] || { echo "soak: $f is missing (build first; /usr/bin/time is package time)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/soak_level.py" > "$work/soak.json"
"$cli" import "$work/soak.json" "$work/soak_level"

# One headless run: its outcome line on stdout, "peak_kib wall_s user_s system_s" in $work/time.
headless() {
    /usr/bin/time -f "%M %e %U %S" -o "$work/time" "$cli" run "$work/soak_level" --max-ticks "$1"
}

# The peak RSS of a run varies by a few hundred KiB from run to run: each length runs three
# times and the least peak counts.
least_peak() {
    local ticks_of_run="$1" least=""
    for _ in 1 2 3; do
        local outcome
        outcome="$(headless "$ticks_of_run")"
        if [ "$outcome" != "no outcome after $ticks_of_run ticks" ]; then
            echo "soak: the headless run of $ticks_of_run ticks ended: $outcome" >&2
            return 1
        fi
        local peak
        read -r peak _ < "$work/time"
        if [ -z "$least" ] || [ "$peak" -lt "$least" ]; then least="$peak"; fi
    done
    echo "$least"
}

status=0
short_ticks=$((ticks / 10))
outcome="$(headless "$ticks")"
read -r peak wall user system < "$work/time"
echo "headless: $ticks ticks = $((ticks / 20)) s simulated: $outcome"
echo "headless: wall $wall s, CPU $user s user + $system s system, peak RSS $peak KiB"
if [ "$outcome" != "no outcome after $ticks ticks" ]; then
    echo "soak: the headless run ended" >&2
    status=1
fi
if short_peak="$(least_peak "$short_ticks")" && long_peak="$(least_peak "$ticks")"; then
    echo "headless: least peak RSS of three runs: $short_peak KiB after $short_ticks ticks," \
         "$long_peak KiB after $ticks ticks (difference $((long_peak - short_peak)) KiB)"
    # A leak of 8 bytes a tick would add about 500 KiB to the long runs.
    if [ "$verdict" = 1 ] && [ $((long_peak - short_peak)) -gt 512 ]; then
        echo "soak: headless memory grew with run time" >&2
        status=1
    fi
else
    status=1
fi

gui_args=(--zeph "$zeph" --cli "$cli" --level "$work/soak_level" --seconds "$gui_seconds"
          --artifacts "$build/soak-artifacts")
if [ "$verdict" = 0 ]; then gui_args+=(--no-verdict --interval 2); fi
# The GUI's own figures come from /proc (VmHWM, utime and stime of the zeph process): GNU time
# around xvfb-run would mix in the X server.
xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$root/bench/soak_gui.py" "${gui_args[@]}" || status=1
exit $status
