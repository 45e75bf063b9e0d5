#!/usr/bin/python3
"""Wall time of zeph-cli solve against its --budget: each level of a folder (the built course)
and the level with every slot used (tests/data/level_full_slots.bin), solved plainly, with
--grade and with --forgiving, one run at a time. Prints a table of the seconds from exec to exit
and the exit status ("nf" for 1, no plan found), and the longest of all; exits 1 when one took
longer than --limit.

usage: solve_budget.py [--cli ZEPH_CLI] [--levels DIR] [--budget SECONDS] [--jobs N]
                       [--limit SECONDS] [LEVEL ...]
(defaults: build-rel/cli/zeph-cli, build-rel/levels, 5, 2, 6; LEVELs are solved as well)"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
MODES = (("plain", []), ("grade", ["--grade"]), ("forgiving 2", ["--forgiving", "2"]),
         ("forgiving max", ["--forgiving", "max"]))


def levels_of(folder):
    """The level files of a built course folder: the names without a dot, in order."""
    return sorted(os.path.join(folder, name) for name in os.listdir(folder)
                  if "." not in name and os.path.isfile(os.path.join(folder, name)))


def solve(cli, level, budget, jobs, extra, out):
    """(wall seconds, exit status) of one zeph-cli solve."""
    command = [cli, "solve", level, "--budget", str(budget), "--jobs", str(jobs), "--out", out]
    started = time.monotonic()
    done = subprocess.run(command + extra, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - started, done.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cli", default=os.path.join(ROOT, "build-rel", "cli", "zeph-cli"))
    parser.add_argument("--levels", default=os.path.join(ROOT, "build-rel", "levels"))
    parser.add_argument("--budget", type=float, default=5)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--limit", type=float, default=6)
    parser.add_argument("level", nargs="*")
    args = parser.parse_args()
    levels = levels_of(args.levels) + [os.path.join(ROOT, "tests", "data", "level_full_slots.bin")]
    levels += args.level
    print("zeph-cli solve LEVEL --budget %g --jobs %d [MODE]: wall seconds (exit status)"
          % (args.budget, args.jobs))
    print("%-24s" % "level" + "".join("%16s" % name for name, _ in MODES))
    longest = 0.0
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "plan.keys")
        for level in levels:
            row = "%-24s" % os.path.basename(level)
            for _, extra in MODES:
                seconds, status = solve(args.cli, level, args.budget, args.jobs, extra, out)
                longest = max(longest, seconds)
                mark = {0: "", 1: " nf"}.get(status, " exit %d" % status)
                row += "%16s" % ("%.2f%s" % (seconds, mark))
            print(row, flush=True)
    print("longest %.2f s, limit %g s" % (longest, args.limit))
    return 0 if longest <= args.limit else 1


if __name__ == "__main__":
    sys.exit(main())
