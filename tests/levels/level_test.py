#!/usr/bin/python3
"""One level of the course, as built: its par solution through zeph-cli run prints exactly the
solution's "# result" lines (the par message); its forgiving plan clears as its notes say, and
still clears with every key message moved on its own by up to K ticks either way; and
zeph-cli solve finds a plan of its own within its budget (simplified, as it writes them), whose
key messages it counts as the file holds them, and which zeph-cli run plays to the same end.

usage: level_test.py --cli ZEPH_CLI --level BUILT_LEVEL --keys PAR.keys --easy EASY.keys
                     --tolerance K --solve-budget SECONDS"""

import argparse
import os
import re
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(cli, level, keys_text):
    with tempfile.NamedTemporaryFile("w", suffix=".keys", delete=False) as f:
        f.write(keys_text)
        path = f.name
    try:
        r = subprocess.run([cli, "run", level, "--keys", path], capture_output=True, text=True)
    finally:
        os.unlink(path)
    if r.returncode != 0:
        fail("zeph-cli run exited with %d: %s" % (r.returncode, r.stderr.strip()))
    return r.stdout


def results(text):
    return [line[len("# result "):] for line in text.splitlines() if line.startswith("# result ")]


def events(text):
    out = []
    for line in text.splitlines():
        m = re.fullmatch(r"\s*(\d+)\s+(left|up|right|down)\s+(down|up)\s*", line)
        if m:
            out.append([int(m.group(1)), m.group(2), m.group(3)])
    return out


def write(evs):
    return "".join("%d %s %s\n" % (t, k, d) for t, k, d in sorted(evs, key=lambda e: e[0]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--level", required=True)
    parser.add_argument("--keys", required=True)
    parser.add_argument("--easy", required=True)
    parser.add_argument("--tolerance", type=int, required=True)
    parser.add_argument("--solve-budget", required=True)
    args = parser.parse_args()

    with open(args.keys) as f:
        par = f.read()
    expected = results(par)
    if not expected or not expected[0].startswith("Clear! "):
        fail("%s records no clear: %r" % (args.keys, expected))
    out = run(args.cli, args.level, par)
    if out != "".join(r + "\n" for r in expected):
        fail("the par solution prints %r, expected %r" % (out, expected))

    with open(args.easy) as f:
        easy = f.read()
    k = args.tolerance
    evs = events(easy)
    out = run(args.cli, args.level, easy)
    if out != "".join(r + "\n" for r in results(easy)) or not out.startswith("Clear! "):
        fail("the forgiving plan prints %r, its notes say %r" % (out, results(easy)))
    for i in range(len(evs)):
        for shift in range(-k, k + 1):
            if shift == 0:
                continue
            moved = [list(e) for e in evs]
            moved[i][0] += shift
            if moved[i][0] < 1:
                fail("key message %d (%s) cannot move by %+d ticks" %
                     (i + 1, " ".join(map(str, evs[i])), shift))
            out = run(args.cli, args.level, write(moved))
            if not out.startswith("Clear! "):
                fail("key message %d (%s) moved by %+d ticks: %r" %
                     (i + 1, " ".join(map(str, evs[i])), shift, out))
    with tempfile.TemporaryDirectory(prefix="zeph-level-") as tmp:
        plan = os.path.join(tmp, "plan.keys")
        r = subprocess.run([args.cli, "solve", args.level, "--jobs", "2", "--budget",
                            args.solve_budget, "--out", plan], capture_output=True, text=True)
        if r.returncode != 0:
            fail("zeph-cli solve exited with %d: %s%s" % (r.returncode, r.stdout, r.stderr))
        lines = r.stdout.splitlines()
        if len(lines) != 3 or not lines[0].startswith("Clear! ") or \
                not lines[1].startswith("plan: ") or not lines[2].startswith("simplified: "):
            fail("zeph-cli solve printed %r" % r.stdout)
        with open(plan) as f:
            plan_text = f.read()
        # "plan: T ticks (X s), E key messages in the file; searched ...": E is the file's.
        m = re.match(r"plan: \d+ ticks? \(\d+\.\d\d s\), (\d+) key messages? in the file; ", lines[1])
        if not m or int(m.group(1)) != len(events(plan_text)):
            fail("zeph-cli solve printed %r for a plan of %d key messages" %
                 (lines[1], len(events(plan_text))))
        replayed = run(args.cli, args.level, plan_text)
        if replayed != lines[0] + "\n":
            fail("the solver's plan plays to %r, solve printed %r" % (replayed, lines[0]))
    print("ok")


if __name__ == "__main__":
    main()
