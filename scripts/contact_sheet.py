#!/usr/bin/env python3
"""Contact sheets of the course: every level as the window shows it, and the first solutions.

    scripts/contact_sheet.py --cli build/cli/zeph-cli [--out docs] [--fields]

Builds every level of levels/course.txt from its JSON source (zeph-cli import into a scratch
folder), renders it (zeph-cli render) and composes with ImageMagick's montage:
  OUT/course.png            5 x 4 tiles, each labelled with the level's title and par time
  OUT/course_solutions.png  the first four levels at the end of their solution runs (the path)
The par time is the time in the "# result" note of the level's solution key file.
With --fields, instead:
  OUT/course_fields.png     levels 03, 05, 06, 16 and 19, one row each, with the field views
                            arrows, potential and turns (zeph-cli render --field)
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "levels")
TILE = "320x240"  # a quarter of the 1000 x 750 field, rounded down, aspect kept
SOLUTIONS_SHOWN = 4
FIELD_LEVELS = ("03", "05", "06", "16", "19")
FIELD_VIEWS = ("arrows", "potential", "turns")
FIELD_TILE = "500x375"  # half the field: the arrows stay readable


def course(levels_dir):
    with open(os.path.join(levels_dir, "course.txt"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def par_time(keys_path):
    """The seconds of the solution's "# result" note, as the message writes them, or None."""
    try:
        with open(keys_path, encoding="utf-8") as f:
            for line in f:
                m = re.match(r"# result Clear!.*: ([0-9.e+-]+)", line)
                if m:
                    return m.group(1).rstrip(".")
    except OSError:
        pass
    return None


def label(stem, par):
    number, _, title = stem.partition("-")
    text = f"{number}  {title.replace('-', ' ')}"
    return text + (f"\\npar {par} s" if par else "\\nno solution")


def montage(tiles, labels, tile_grid, out, tile=TILE):
    args = ["montage"]
    for path, text in zip(tiles, labels):
        args += ["-label", text, path]
    args += ["-tile", tile_grid, "-geometry", tile + "+8+8", "-pointsize", "16",
             "-background", "#d8d8d8", out]
    subprocess.run(args, check=True)


def field_sheet(cli, levels_dir, stems, scratch, out):
    """The field views of FIELD_LEVELS, a row per level, into OUT/course_fields.png."""
    tiles, labels = [], []
    for number in FIELD_LEVELS:
        stem = next(s for s in stems if s.startswith(number + "-"))
        level = os.path.join(scratch, stem)
        subprocess.run([cli, "import", os.path.join(levels_dir, stem + ".json"), level],
                       check=True, stdout=subprocess.DEVNULL)
        for view in FIELD_VIEWS:
            png = f"{level}.{view}.png"
            subprocess.run([cli, "render", level, png, "--field", view], check=True,
                           stdout=subprocess.DEVNULL)
            tiles.append(png)
            number_part, _, title = stem.partition("-")
            labels.append(f"{number_part}  {title.replace('-', ' ')}: {view}")
    path = os.path.join(out, "course_fields.png")
    montage(tiles, labels, f"{len(FIELD_VIEWS)}x{len(FIELD_LEVELS)}", path, FIELD_TILE)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True, help="the zeph-cli program")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"), help="folder of the sheets")
    parser.add_argument("--levels", default=LEVELS, help="the levels folder")
    parser.add_argument("--fields", action="store_true",
                        help="the field views' sheet (course_fields.png) instead")
    args = parser.parse_args()
    if shutil.which("montage") is None:
        print("montage (ImageMagick) is not installed", file=sys.stderr)
        return 1
    stems = course(args.levels)
    os.makedirs(args.out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="zeph-sheet-")
    if args.fields:
        try:
            print(field_sheet(args.cli, args.levels, stems, scratch, args.out))
        finally:
            shutil.rmtree(scratch)
        return 0
    try:
        tiles, labels, solved = [], [], []
        for stem in stems:
            level = os.path.join(scratch, stem)
            subprocess.run([args.cli, "import", os.path.join(args.levels, stem + ".json"), level],
                           check=True, stdout=subprocess.DEVNULL)
            png = level + ".png"
            subprocess.run([args.cli, "render", level, png], check=True,
                           stdout=subprocess.DEVNULL)
            keys = os.path.join(args.levels, stem + ".keys")
            par = par_time(keys)
            tiles.append(png)
            labels.append(label(stem, par))
            if len(solved) < SOLUTIONS_SHOWN and os.path.exists(keys):
                path_png = level + ".path.png"
                subprocess.run([args.cli, "render", level, path_png, "--keys", keys], check=True,
                               stdout=subprocess.DEVNULL)
                solved.append((path_png, label(stem, par)))
        columns = 5
        rows = (len(tiles) + columns - 1) // columns
        montage(tiles, labels, f"{columns}x{rows}", os.path.join(args.out, "course.png"))
        if solved:
            montage([p for p, _ in solved], [t for _, t in solved], f"{len(solved)}x1",
                    os.path.join(args.out, "course_solutions.png"))
    finally:
        shutil.rmtree(scratch)
    print(os.path.join(args.out, "course.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
