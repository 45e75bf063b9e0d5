#!/usr/bin/env python3
"""Flying the course's levels through zeph-cli: build, run, trace, search and tolerance.

A plan is a list of key holds (key, down_tick, up_tick): the key goes down before tick
down_tick and up before tick up_tick (up_tick None: held to the end). Plans are written to key
files as `TICK KEY down|up` lines.

    fly.py build STEM                    imports levels/STEM.json into the scratch folder
    fly.py run STEM [KEYFILE]            the end message, ticks and closest approach to the goal
    fly.py search STEM [--holds N] [--seed S] [--rounds R] [--start KEYFILE]
                                         looks for a faster clear by random changes of a plan
                                         and writes the best one as build-levels/STEM.best.keys
    fly.py tolerance STEM KEYFILE        how many ticks each key message may move (alone,
                                         either way) with the level still cleared
    fly.py record STEM KEYFILE           re-records KEYFILE as levels/STEM.keys with its notes

--cli names zeph-cli (default build-levels/cli/zeph-cli); the scratch folder is
build-levels/levels-built.
"""

import argparse
import concurrent.futures
import math
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = os.path.join(ROOT, "levels")
BUILT = os.path.join(ROOT, "build-levels", "levels-built")
CLI = os.path.join(ROOT, "build-levels", "cli", "zeph-cli")
KEYS = ("left", "up", "right", "down")
MAX_TICKS = 3000


def build(stem):
    os.makedirs(BUILT, exist_ok=True)
    out = os.path.join(BUILT, stem)
    subprocess.run([CLI, "import", os.path.join(LEVELS, stem + ".json"), out], check=True,
                   stdout=subprocess.DEVNULL)
    return out


def goal_of(stem):
    import json
    with open(os.path.join(LEVELS, stem + ".json"), encoding="utf-8") as f:
        g = json.load(f)["goal"]
    return g["x"], g["y"], g["radius"]


def normalize(plan):
    """The same plan with overlapping holds of one key merged, ordered by their start."""
    out = []
    for key in KEYS:
        holds = sorted((d, u) for k, d, u in plan if k == key)
        merged = []
        for d, u in holds:
            if merged and (merged[-1][1] is None or d <= merged[-1][1]):
                last = merged[-1]
                merged[-1] = (last[0], None if u is None or last[1] is None else max(u, last[1]))
            else:
                merged.append((d, u))
        out += [(key, d, u) for d, u in merged]
    return sorted(out, key=lambda h: (h[1], h[0]))


def plan_text(plan):
    events = []
    for key, down, up in normalize(plan):
        events.append((down, 1, key, "down"))
        if up is not None:
            events.append((up, 0, key, "up"))
    events.sort()
    return "".join(f"{t} {k} {d}\n" for t, _, k, d in events)


def read_plan(path):
    """A key file as a plan (pairs each down with the next up of that key)."""
    open_at, plan = {}, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            t, k, d = line.split()
            if d == "down":
                open_at.setdefault(k, int(t))
            elif k in open_at:
                plan.append((k, open_at.pop(k), int(t)))
    plan += [(k, t, None) for k, t in open_at.items()]
    return sorted(plan, key=lambda h: h[1])


def _with_keyfile(text, fn):
    fd, path = tempfile.mkstemp(suffix=".keys")
    with os.fdopen(fd, "w") as f:
        f.write(text)
    try:
        return fn(path)
    finally:
        os.unlink(path)


def run(level, plan_or_text, max_ticks=MAX_TICKS):
    """(end messages, trace rows (tick, x, y)) of one run."""
    text = plan_or_text if isinstance(plan_or_text, str) else plan_text(plan_or_text)

    def go(path):
        res = subprocess.run([CLI, "trace", level, "--keys", path, "--max-ticks", str(max_ticks)],
                             check=True, capture_output=True, text=True).stdout
        rows = []
        for line in res.splitlines()[1:]:
            f = line.split(",")
            rows.append((int(f[0]), float(f[2]), float(f[3])))
        msg = subprocess.run([CLI, "run", level, "--keys", path, "--max-ticks", str(max_ticks)],
                             check=True, capture_output=True, text=True).stdout.strip()
        return msg, rows
    return _with_keyfile(text, go)


def outcome(level, plan, max_ticks=MAX_TICKS):
    """(cleared, ticks) of one run, from the run command alone."""
    def go(path):
        res = subprocess.run([CLI, "run", level, "--keys", path, "--max-ticks", str(max_ticks),
                              "--record", path + ".rec"], capture_output=True, text=True)
        ticks = None
        try:
            with open(path + ".rec", encoding="utf-8") as f:
                for line in f:
                    if line.startswith("# ticks "):
                        ticks = int(line.split()[2])
            os.unlink(path + ".rec")
        except OSError:
            pass
        out = res.stdout
        return ("Clear!" in out and "Game Over" not in out), ticks
    return _with_keyfile(plan_text(plan), go)


def score(level, goal, plan, max_ticks=MAX_TICKS):
    """Lower is better: the ticks of a clear, else 10^6 plus the closest approach."""
    msg, rows = run(level, plan, max_ticks)
    if "Clear!" in msg and "Game Over" not in msg:
        return rows[-1][0], msg
    gx, gy, gr = goal
    near = min(math.hypot(x - gx, y - gy) - gr for _, x, y in rows)
    return 1e6 + near * 10 + rows[-1][0] * 0.01, msg


def mutate(plan, rnd, horizon):
    plan = [list(h) for h in plan]
    choice = rnd.random()
    if not plan or choice < 0.15:
        k = rnd.choice(KEYS)
        d = rnd.randint(1, horizon)
        plan.append([k, d, d + rnd.randint(1, 200)])
    elif choice < 0.25 and len(plan) > 1:
        plan.pop(rnd.randrange(len(plan)))
    else:
        h = rnd.choice(plan)
        step = rnd.choice((1, 1, 2, 3, 5, 10, 20, 40))
        if rnd.random() < 0.5:
            h[1] = max(1, h[1] + rnd.choice((-step, step)))
        else:
            h[2] = (h[2] or h[1] + 200) + rnd.choice((-step, step))
        if h[2] is not None and h[2] <= h[1]:
            h[2] = h[1] + 1
        if rnd.random() < 0.05:
            h[0] = rnd.choice(KEYS)
    return normalize([tuple(h) for h in plan])


def prune(level, goal, plan, best_score):
    """Drops every hold whose loss does not slow the clear."""
    i = 0
    while i < len(plan):
        trial = plan[:i] + plan[i + 1:]
        s, _ = score(level, goal, trial)
        if s <= best_score:
            plan, best_score = trial, s
        else:
            i += 1
    return plan, best_score


def search(stem, holds, seed, rounds, start, width=4):
    level = build(stem)
    goal = goal_of(stem)
    rnd = random.Random(seed)
    best = read_plan(start) if start else []
    while len(best) < holds and not start:
        best = mutate(best, rnd, 300)
    best_score, best_msg = score(level, goal, best)
    print(f"start {best_score:.1f} {best_msg}", flush=True)
    with concurrent.futures.ThreadPoolExecutor(width) as pool:
        for r in range(rounds):
            horizon = int(best_score) if best_score < 1e6 else 600
            tries = [mutate(best, rnd, max(horizon, 20)) for _ in range(width * 2)]
            for plan, (s, msg) in zip(tries, pool.map(lambda p: score(level, goal, p), tries)):
                if s < best_score:
                    best, best_score, best_msg = plan, s, msg
                    print(f"round {r}: {s:.1f} {msg} {plan}", flush=True)
    best, best_score = prune(level, goal, best, best_score)
    print(f"pruned: {best_score:.1f} {best}")
    out = os.path.join(ROOT, "build-levels", stem + ".best.keys")
    with open(out, "w", encoding="utf-8") as f:
        f.write(plan_text(best))
    print(out)


def tolerance(stem, keyfile, reach=8):
    """For each key message: the ticks it may move earlier and later (up to reach)."""
    level = build(stem)
    plan = read_plan(keyfile)
    report = []
    for i, (key, down, up) in enumerate(plan):
        for end in (1, 2):
            if end == 2 and up is None:
                continue
            span = []
            for sign in (-1, 1):
                if sign < 0 and plan[i][end] == 1:
                    span.append(None)
                    continue
                ok = 0
                for d in range(1, reach + 1):
                    h = list(plan[i])
                    h[end] += sign * d
                    if h[end] < 1 or (h[2] is not None and h[2] <= h[1]):
                        break
                    p = plan[:i] + [tuple(h)] + plan[i + 1:]
                    if not outcome(level, p)[0]:
                        break
                    ok = d
                span.append(ok)
            what = f"{key} {'down' if end == 1 else 'up'} at {plan[i][end]}"
            report.append((what, span[0], span[1]))
            print(f"{what}: -{'' if span[0] is None else span[0]} +{span[1]}", flush=True)
    # A message at tick 1 cannot come earlier: only its later side counts.
    tight = min((b if a is None else min(a, b) for _, a, b in report), default=reach)
    print(f"tightest: {tight} ticks either way")
    return tight


def record(stem, keyfile):
    level = build(stem)
    out = os.path.join(LEVELS, stem + ".keys")
    res = subprocess.run([CLI, "run", level, "--keys", keyfile, "--record", out], check=True,
                         capture_output=True, text=True)
    print(res.stdout.strip())
    with open(out, encoding="utf-8") as f:
        print(f.read())


def main():
    global CLI
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=CLI)
    parser.add_argument("command", choices=("build", "run", "search", "tolerance", "record"))
    parser.add_argument("stem")
    parser.add_argument("keys", nargs="?")
    parser.add_argument("--holds", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--start")
    args = parser.parse_args()
    CLI = os.path.abspath(args.cli)
    if args.command == "build":
        print(build(args.stem))
    elif args.command == "run":
        level = build(args.stem)
        text = open(args.keys, encoding="utf-8").read() if args.keys else ""
        msg, rows = run(level, text)
        gx, gy, gr = goal_of(args.stem)
        near = min(rows, key=lambda r: math.hypot(r[1] - gx, r[2] - gy))
        print(msg)
        print(f"ticks {rows[-1][0]}, end ({rows[-1][1]:.0f}, {rows[-1][2]:.0f}), closest to the "
              f"goal {math.hypot(near[1] - gx, near[2] - gy) - gr:.1f} px past its rim at tick "
              f"{near[0]}")
    elif args.command == "search":
        search(args.stem, args.holds, args.seed, args.rounds, args.start)
    elif args.command == "tolerance":
        tolerance(args.stem, args.keys)
    else:
        record(args.stem, args.keys)
    return 0


if __name__ == "__main__":
    sys.exit(main())
