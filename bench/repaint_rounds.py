#!/usr/bin/python3
"""repaint_cpu.py for two builds in alternated rounds: each round measures, one after the other,
the classic window, the player's window with its default views and with every view on, of the
before build and of the after build (the before build first in odd rounds, the after build first
in even ones), so that a load on the machine and the order fall on all alike.
Prints zeph's CPU (a share of one core) of every run, then min/median/max over the rounds of
the player's window's ratio to the classic window of the same build in the same round, and of
the after build's figures to the before build's.

    repaint_rounds.py --before BUILD --after BUILD [--rounds 3] [--seconds 60]
                      [--artifacts DIR]

BUILD is a build folder (app/zeph, cli/zeph-cli and bench/min_repaint inside it).
"""

import argparse
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ZEPH_LINE = re.compile(r"^\s*zeph ([0-9.]+) %, its X server ([0-9.]+) %")
# (name, --window, --views)
WINDOWS = [("classic", "classic", "default"), ("player", "player", "default"),
           ("player all", "player", "all")]


def measure(build, window, views, seconds, artifacts):
    """zeph's CPU and its X server's, as shares of one core."""
    done = subprocess.run(
        [sys.executable, os.path.join(HERE, "repaint_cpu.py"),
         "--zeph", os.path.join(build, "app", "zeph"),
         "--cli", os.path.join(build, "cli", "zeph-cli"),
         "--artifacts", artifacts,
         "--min-repaint", os.path.join(build, "bench", "min_repaint"),
         "--seconds", str(seconds), "--window", window, "--views", views, "--yardstick", "no"],
        capture_output=True, text=True)
    for line in done.stdout.splitlines():
        m = ZEPH_LINE.match(line)
        if m:
            return float(m.group(1)), float(m.group(2))
    raise RuntimeError("repaint_cpu.py: %s%s" % (done.stdout, done.stderr))


def summary(values):
    return "%8.2f %8.2f %8.2f" % (min(values), statistics.median(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--artifacts", default="/tmp/repaint-rounds")
    args = parser.parse_args()

    builds = [("before", args.before), ("after", args.after)]
    rounds = []
    for r in range(args.rounds):
        figures = {}
        for name, window, views in WINDOWS:
            for build_name, build in builds if r % 2 == 0 else builds[::-1]:
                folder = os.path.join(args.artifacts, "%d-%s-%s" % (r + 1, build_name,
                                                                     name.replace(" ", "-")))
                zeph, x = measure(build, window, views, args.seconds, folder)
                figures[(build_name, name)] = zeph
                print("round %d, %s, %s: zeph %.2f %%, X server %.2f %%; load %.1f" %
                      (r + 1, build_name, name, zeph, x, os.getloadavg()[0]), flush=True)
        rounds.append(figures)

    print()
    print("%-40s %8s %8s %8s" % ("zeph's CPU, % of one core", "min", "median", "max"))
    for build_name, _ in builds:
        for name, _, _ in WINDOWS:
            print("%-40s %s" % ("%s %s" % (build_name, name),
                                summary([f[(build_name, name)] for f in rounds])))
    print()
    print("%-40s %8s %8s %8s" % ("ratio, within each round", "min", "median", "max"))
    for build_name, _ in builds:
        for name in ("player", "player all"):
            values = [f[(build_name, name)] / f[(build_name, "classic")] for f in rounds]
            print("%-40s %s" % ("%s: %s / classic" % (build_name, name), summary(values)))
    for name, _, _ in WINDOWS:
        values = [f[("after", name)] / f[("before", name)] for f in rounds]
        print("%-40s %s" % ("%s: after / before" % name, summary(values)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
