#!/usr/bin/env python3
"""Forgiving key plans: ones whose every key message may move by up to K ticks.

K is 4 for levels 01-07, 3 for 08-14 and 2 from 15 on (a player's hand is not a 50 ms clock).

    forgive.py single STEM KEYFILE        the shifted runs (each message alone, every shift in
                                          [-K, K]) that miss: (misses weighted by how far they
                                          miss, ticks of the plan, count of misses)
    forgive.py share STEM KEYFILE         the above and the share of 200 random perturbations
                                          (all messages at once, uniform in [-k, k]) that clear,
                                          for k = 1, 2, 4
    forgive.py search STEM KEYFILE|- [ROUNDS]
                                          random changes of a plan that keep or lower its misses,
                                          written to build-levels/STEM.easy.keys

W (environment) is the number of runs at a time (8), OUT the file search writes. Messages before tick K + 1 cannot move K
ticks earlier, so plans keep them later.
"""
import concurrent.futures
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fly  # noqa: E402

POOL = concurrent.futures.ThreadPoolExecutor(int(os.environ.get("W", "8")))

def tol_of(stem):
    n = int(stem[:2])
    return 4 if n <= 7 else 3 if n <= 14 else 2

def messages(plan):
    """plan -> list of [tick, key, down]"""
    out = []
    for key, d, u in fly.normalize(plan):
        out.append([d, key, True])
        if u is not None:
            out.append([u, key, False])
    return out

def text_of(msgs):
    return "".join(f"{t} {k} {'down' if d else 'up'}\n" for t, k, d in sorted(msgs, key=lambda m: m[0]))

def trace_eval(level, goal, text):
    fd, path = tempfile.mkstemp(suffix=".keys")
    with os.fdopen(fd, "w") as f:
        f.write(text)
    try:
        res = subprocess.run([fly.CLI, "trace", level, "--keys", path, "--max-ticks", "2000"],
                             capture_output=True, text=True).stdout
    finally:
        os.unlink(path)
    gx, gy, gr = goal
    near = 1e9; last = None
    for line in res.splitlines()[1:]:
        f = line.split(",")
        x, y, vx, vy = float(f[2]), float(f[3]), float(f[4]), float(f[5])
        dd = math.hypot(x - gx, y - gy) - gr
        near = min(near, dd)
        last = (int(f[0]), dd, math.hypot(vx, vy))
    clear = last is not None and last[1] <= last[2] * 0.0005 + 1e-6
    return clear, near, last[0] if last else 0

def variants(msgs, k):
    out = [msgs]
    for i in range(len(msgs)):
        for s in range(-k, k + 1):
            if s == 0: continue
            m = [list(x) for x in msgs]
            m[i][0] += s
            if m[i][0] < 1:
                return None
            out.append(m)
    return out

def valid(msgs, k):
    if any(t < k + 1 for t, _, _ in msgs): return False
    for key in fly.KEYS:
        ts = sorted(t for t, kk, _ in msgs if kk == key)
        if any(b - a <= 2 * k for a, b in zip(ts, ts[1:])): return False
    return True

def score(level, goal, msgs, k):
    vs = variants(msgs, k)
    if vs is None: return 1e9, 0, 0
    res = list(POOL.map(lambda m: trace_eval(level, goal, text_of(m)), vs))
    fails = 0.0
    for c, near, _ in res:
        if not c:
            fails += 1 + min(max(near, 0), 300) / 300
    return fails, res[0][2], sum(1 for c, _, _ in res if not c)

def random_share(level, goal, msgs, k, n=200, seed=7):
    rnd = random.Random(seed)
    trials = []
    for _ in range(n):
        while True:
            m = [[t + rnd.randint(-k, k), kk, d] for t, kk, d in msgs]
            ok = all(t >= 1 for t, _, _ in m)
            # order per key kept valid: the key's messages keep their sequence
            for key in fly.KEYS:
                orig = sorted(((t, d) for t, kk, d in msgs if kk == key))
                idx = [i for i, x in enumerate(msgs) if x[1] == key]
                seq = sorted(idx, key=lambda i: msgs[i][0])
                ts = [m[i][0] for i in seq]
                if any(b <= a for a, b in zip(ts, ts[1:])): ok = False
            if ok: break
        trials.append(m)
    res = list(POOL.map(lambda m: trace_eval(level, goal, text_of(m))[0], trials))
    return sum(res) / n

def mutate(msgs, rnd, k, horizon):
    m = [list(x) for x in msgs]
    c = rnd.random()
    if not m or c < 0.1:
        key = rnd.choice(fly.KEYS); d = rnd.randint(k + 1, max(k + 2, horizon))
        m += [[d, key, True], [d + rnd.randint(2 * k + 2, 150), key, False]]
    elif c < 0.2 and len(m) >= 2:
        # drop a hold: a down and its matching up
        i = rnd.randrange(len(m)); key = m[i][1]
        same = sorted([x for x in m if x[1] == key], key=lambda x: x[0])
        j = same.index(m[i])
        if m[i][2]:
            drop = same[j:j + 2] if j + 1 < len(same) and not same[j + 1][2] else [same[j]]
        else:
            drop = same[j - 1:j + 1] if j >= 1 else [same[j]]
        for x in drop: m.remove(x)
    else:
        x = rnd.choice(m)
        x[0] += rnd.choice((-1, 1)) * rnd.choice((1, 1, 2, 3, 5, 8, 13, 20, 40))
    return m

def search(stem, start, rounds, seed, out):
    k = tol_of(stem)
    level = fly.build(stem); goal = fly.goal_of(stem)
    rnd = random.Random(seed)
    best = messages(fly.read_plan(start)) if start else []
    for x in best:
        x[0] = max(x[0], k + 1)
    # holds of one key closer than the shifts allow are spread apart
    for key in fly.KEYS:
        prev = None
        for x in sorted([x for x in best if x[1] == key], key=lambda x: x[0]):
            if prev is not None and x[0] - prev <= 2 * k:
                x[0] = prev + 2 * k + 1
            prev = x[0]
    bs = score(level, goal, best, k) if valid(best, k) else (1e9, 0, 0)
    print(stem, "start", bs, flush=True)
    for r in range(rounds):
        if bs[0] == 0: break
        cand = mutate(best, rnd, k, int(bs[1] or 300))
        if not valid(cand, k): continue
        s = score(level, goal, cand, k)
        if s[0] <= bs[0]:
            if s[0] < bs[0]:
                print(stem, r, s, flush=True)
                with open(out, "w") as f: f.write(text_of(cand))
            best, bs = cand, s
    with open(out, "w") as f: f.write(text_of(best))
    print(stem, "final", bs, out, flush=True)

if __name__ == "__main__":
    cmd = sys.argv[1]
    if cmd == "search":
        stem, start = sys.argv[2], (sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] != "-" else None)
        rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 300
        out = os.environ.get("OUT") or os.path.join(fly.ROOT, "build-levels", stem + ".easy.keys")
        search(stem, start, rounds, int(os.environ.get("SEED", "1")), out)
    elif cmd == "share":
        stem, kf = sys.argv[2], sys.argv[3]
        level = fly.build(stem); goal = fly.goal_of(stem)
        msgs = messages(fly.read_plan(kf))
        print(stem, "single", score(level, goal, msgs, tol_of(stem)),
              " ".join(f"k{k}={random_share(level, goal, msgs, k):.3f}" for k in (1, 2, 4)))
    elif cmd == "single":
        stem, kf = sys.argv[2], sys.argv[3]
        level = fly.build(stem); goal = fly.goal_of(stem)
        msgs = messages(fly.read_plan(kf))
        print(stem, len(msgs), "msgs valid", valid(msgs, tol_of(stem)), score(level, goal, msgs, tol_of(stem)))
