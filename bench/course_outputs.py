#!/usr/bin/env python3
"""Makes the outputs of zeph-cli on the built course and compares two sets of them byte for byte.

    course_outputs.py make --cli build/cli/zeph-cli --levels build/levels OUT
    course_outputs.py compare BEFORE AFTER

`make` writes into OUT, for each level of course.txt and each of its key files (L.keys and
L.easy.keys): the output of `run --keys`, of `trace --keys --every 1` and of `render --keys`
(the printed lines and the PNG), and once per level the field CSV, the picture with every view of
the forces, and `solve --jobs 1 --seed 1` (its printed lines and the plan it writes). A command's
exit status is kept with its output. The solve's wall times and rates are the only parts that
change from one run to the next: they are replaced by `#`, and its progress lines on stderr left
out, before the lines are written. `--path` selects the sub-step path zeph-cli runs on.

`compare` lists every file that differs or is missing on one side and exits with status 1 if
there is one, else prints how many files agree.
"""

import argparse
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys

# "searched 7769637 ticks in 7.50 s (1035886 ticks/s, 1 job)", "no plan found in 60.0 s (...)",
# "in 0.60 s" of the forgiving search.
TIMES = [
    (re.compile(rb"in [0-9.]+ s \([0-9]+ ticks/s"), b"in # s (# ticks/s"),
    (re.compile(rb"found in [0-9.]+ s"), b"found in # s"),
]
# The progress a long search prints on stderr every 10 s of wall time.
PROGRESS = re.compile(rb"\r?searched [0-9]+ ticks, [^\r\n]*[\r\n]*")


def masked(data):
    for pattern, replacement in TIMES:
        data = pattern.sub(replacement, data)
    return data


def course(levels):
    stems = []
    for line in (levels / "course.txt").read_text().splitlines():
        line = line.strip()
        if line and not line.startswith("#") and line not in stems:
            stems.append(line)
    return stems


def command(cli, args, cwd, path):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", QT_QPA_PLATFORM="offscreen")
    if path:
        env["ZEPH_SUBSTEP_PATH"] = path
    done = subprocess.run([str(cli)] + args, cwd=cwd, env=env, capture_output=True)
    return b"status %d\n--- stdout\n%s--- stderr\n%s" % (done.returncode, done.stdout,
                                                          masked(PROGRESS.sub(b"", done.stderr)))


def make_level(cli, levels, out, stem, budget, path):
    level = str(levels / stem)
    folder = out / stem
    folder.mkdir(parents=True, exist_ok=True)
    written = []

    def keep(name, data):
        (folder / name).write_bytes(data)
        written.append(name)

    for keys in (stem + ".keys", stem + ".easy.keys"):
        key_file = str(levels / keys)
        keep(keys + ".run.txt", command(cli, ["run", level, "--keys", key_file], folder, path))
        keep(keys + ".trace.csv",
             command(cli, ["trace", level, "--keys", key_file, "--every", "1"], folder, path))
        picture = keys + ".render.png"
        keep(keys + ".render.txt",
             command(cli, ["render", level, picture, "--keys", key_file], folder, path))
        written.append(picture)
    keep("field.csv", command(cli, ["field", level, "--grid", "5"], folder, path))
    keep("views.render.txt",
         command(cli, ["render", level, "views.render.png", "--field", "arrows", "--field",
                       "potential", "--field", "turns"], folder, path))
    written.append("views.render.png")
    keep("solve.txt",
         masked(command(cli, ["solve", level, "--jobs", "1", "--seed", "1", "--budget",
                              str(budget), "--out", "solve.plan.keys"], folder, path)))
    written.append("solve.plan.keys")
    return stem, written


def make(args):
    cli = pathlib.Path(args.cli).resolve()
    levels = pathlib.Path(args.levels).resolve()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    stems = course(levels)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
        futures = [pool.submit(make_level, cli, levels, out, stem, args.budget,
                               args.path) for stem in stems]
        for future in concurrent.futures.as_completed(futures):
            stem, written = future.result()
            print(f"{stem}: {len(written)} files", flush=True)
    return 0


def files(root):
    return {p.relative_to(root) for p in root.rglob("*") if p.is_file()}


def compare(args):
    before = pathlib.Path(args.before)
    after = pathlib.Path(args.after)
    a, b = files(before), files(after)
    bad = 0
    for name in sorted(a | b):
        if name not in a or name not in b:
            print(f"only in {'after' if name not in a else 'before'}: {name}")
            bad += 1
        elif (before / name).read_bytes() != (after / name).read_bytes():
            print(f"differs: {name}")
            bad += 1
    if bad:
        print(f"{bad} of {len(a | b)} files differ")
        return 1
    if not a:
        print("no files to compare")
        return 1
    print(f"all {len(a)} files agree byte for byte")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="what", required=True)
    m = sub.add_parser("make")
    m.add_argument("--cli", required=True)
    m.add_argument("--levels", required=True)
    m.add_argument("--budget", type=int, default=600,
                   help="solve's budget in seconds: long enough that it never cuts")
    m.add_argument("--path", help="the sub-step path zeph-cli runs on (ZEPH_SUBSTEP_PATH): "
                   "scalar, sse2, avx2 or avx512; the processor's widest if not given")
    m.add_argument("--workers", type=int, default=4, help="levels made at the same time")
    m.add_argument("out")
    c = sub.add_parser("compare")
    c.add_argument("before")
    c.add_argument("after")
    args = parser.parse_args()
    return make(args) if args.what == "make" else compare(args)


if __name__ == "__main__":
    sys.exit(main())
