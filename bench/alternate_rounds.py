#!/usr/bin/env python3
"""bench_tick and bench_search of two builds in alternated rounds, with min/median/max.

    alternate_rounds.py --before DIR --after DIR [--rounds 5] [--core N] [--search-budget 3]

DIR is a build's bench folder (or any folder holding its bench_tick and bench_search). Each round
runs, one after the other, the before build's programs and the after build's on every sub-step
path the after build has (ZEPH_SUBSTEP_PATH for bench_search; bench_tick names its paths), so
that a load on the machine falls on both alike. `--core` pins every program to one core with
taskset. Prints each figure's min/median/max over the rounds, then the ratios the goals are
stated in, each formed within a round and then summarised.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys

TICK_FILTER = "BM_Tick/full/|BM_TickLanes/full/|BM_DividerFloor/full/"
TICK_LINE = re.compile(r"^(BM_\S+)\s+([0-9.]+) ns\s+([0-9.]+) ns")
SEARCH_LINE = re.compile(r"^(full|sparse)\s+[0-9]+\s+[0-9.]+\s+([0-9]+)")


def run(command, core, env=None):
    if core is not None:
        command = ["taskset", "-c", str(core)] + command
    done = subprocess.run(command, capture_output=True, text=True, check=True,
                          env=dict(os.environ, **(env or {})))
    return done.stdout


def tick(folder, core):
    out = run([os.path.join(folder, "bench_tick"), "--benchmark_filter=" + TICK_FILTER,
               "--benchmark_min_time=0.3"], core)
    figures = {}
    for line in out.splitlines():
        m = TICK_LINE.match(line)
        if m:
            figures[m.group(1)] = float(m.group(3)) / 1000.0  # CPU µs
    return figures


def search(folder, core, budget, path):
    env = {"ZEPH_SUBSTEP_PATH": path} if path else {}
    out = run([os.path.join(folder, "bench_search"), str(budget), "1"], core, env)
    return {"search/" + m.group(1): float(m.group(2))
            for m in map(SEARCH_LINE.match, out.splitlines()) if m}


def summary(values):
    return "%10.3f %10.3f %10.3f" % (min(values), statistics.median(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--core", type=int)
    parser.add_argument("--search-budget", type=float, default=3)
    parser.add_argument("--paths", default="avx2,avx512",
                        help="the after build's paths bench_search runs on")
    args = parser.parse_args()

    rounds = []
    for r in range(args.rounds):
        figures = {}
        for name, value in tick(args.before, args.core).items():
            figures["before " + name] = value
        for name, value in tick(args.after, args.core).items():
            figures["after " + name] = value
        for name, value in search(args.before, args.core, args.search_budget, None).items():
            figures["before " + name] = value
        for path in args.paths.split(","):
            for name, value in search(args.after, args.core, args.search_budget, path).items():
                figures["after " + name + "/" + path] = value
        rounds.append(figures)
        print(f"round {r + 1} of {args.rounds} done; load {os.getloadavg()[0]:.1f}",
              file=sys.stderr, flush=True)

    names = sorted(set().union(*rounds))
    print("%-48s %10s %10s %10s" % ("figure (µs, or search ticks per CPU-second)", "min",
                                    "median", "max"))
    for name in names:
        values = [f[name] for f in rounds if name in f]
        print("%-48s %s" % (name, summary(values)))

    ratios = [
        ("after avx512 tick / before avx2 tick", "after BM_Tick/full/avx512",
         "before BM_Tick/full/avx2"),
        ("after avx2 tick / before avx2 tick", "after BM_Tick/full/avx2",
         "before BM_Tick/full/avx2"),
        ("after avx2 tick / after avx2 floor", "after BM_Tick/full/avx2",
         "after BM_DividerFloor/full/avx2"),
        ("before avx2 tick / before avx2 floor", "before BM_Tick/full/avx2",
         "before BM_DividerFloor/full/avx2"),
        ("after avx512 tick / after avx512 floor", "after BM_Tick/full/avx512",
         "after BM_DividerFloor/full/avx512"),
        ("after avx512 lanes / before avx2 lanes", "after BM_TickLanes/full/avx512",
         "before BM_TickLanes/full/avx2"),
        ("after avx512 search / before search, full", "after search/full/avx512",
         "before search/full"),
        ("after avx2 search / before search, full", "after search/full/avx2",
         "before search/full"),
        ("after avx512 search / before search, sparse", "after search/sparse/avx512",
         "before search/sparse"),
    ]
    print()
    print("%-48s %10s %10s %10s" % ("ratio, within each round", "min", "median", "max"))
    for label, top, bottom in ratios:
        values = [f[top] / f[bottom] for f in rounds if top in f and bottom in f]
        if values:
            print("%-48s %s" % (label, summary(values)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
