#!/usr/bin/env python3
"""Contact sheets of a course: every level as the window shows it, and the first solutions.

    scripts/contact_sheet.py --cli build/cli/zeph-cli [--levels FOLDER] [--out docs] [--fields]

The course is the folder's course.txt, or without one its level files in name order (a file
that starts with the compound-file signature and is no .keys, .about or .json file and no
dot-file); the shipped course (levels/) by default. A level listed as NAME is the level file
NAME, or else is built from its JSON source NAME.json (zeph-cli import into a scratch folder).
Each is rendered (zeph-cli render) and composed with ImageMagick's montage:
  OUT/course.png            5 tiles a row, each labelled with the level's name and par time
  OUT/course_solutions.png  the first four levels at the end of their solution runs (the path)
The par time is the time in the "# result" note of the level's solution key file NAME.keys.
With --fields, instead:
  OUT/course_fields.png     one row per level, with the field views arrows, potential and
                            turns (zeph-cli render --field): of the shipped course levels 03,
                            05, 06, 16 and 19, of another the first five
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
FIELD_ROWS = len(FIELD_LEVELS)
SIGNATURE = bytes.fromhex("D0CF11E0A1B11AE1")
SIDECARS = (".keys", ".about", ".json")
FIELD_VIEWS = ("arrows", "potential", "turns")
FIELD_TILE = "500x375"  # half the field: the arrows stay readable


def is_level_file(path):
    name = os.path.basename(path)
    if name.startswith(".") or name.endswith(SIDECARS) or not os.path.isfile(path):
        return False
    try:
        with open(path, "rb") as f:
            return f.read(len(SIGNATURE)) == SIGNATURE
    except OSError:
        return False


def course(levels_dir):
    """The names of the course's levels, as the window reads its list."""
    listing = os.path.join(levels_dir, "course.txt")
    if not os.path.exists(listing):
        return sorted(name for name in os.listdir(levels_dir)
                      if is_level_file(os.path.join(levels_dir, name)))
    with open(listing, encoding="utf-8-sig") as f:
        names = [line.strip(" \t\r\n") for line in f]
    return [name for name in names if name and not name.startswith("#")]


def level_file(cli, levels_dir, stem, scratch):
    """The level file of `stem`: the folder's own, or one built from its JSON source."""
    path = os.path.join(levels_dir, stem)
    if is_level_file(path):
        return path
    level = os.path.join(scratch, stem)
    subprocess.run([cli, "import", path + ".json", level], check=True, stdout=subprocess.DEVNULL)
    return level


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


def title(stem):
    """"03  blue pushes" for "03-blue-pushes"; a name without a number as it is."""
    number, dash, rest = stem.partition("-")
    if dash and number.isdigit():
        return f"{number}  {rest.replace('-', ' ')}"
    return stem


def label(stem, par):
    return title(stem) + (f"\\npar {par} s" if par else "\\nno solution")


def field_stems(stems):
    """The levels of the field sheet: the shipped picks where the course has them all."""
    picks = [next((s for s in stems if s.startswith(n + "-")), None) for n in FIELD_LEVELS]
    return picks if None not in picks else stems[:FIELD_ROWS]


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
    rows = field_stems(stems)
    for stem in rows:
        level = level_file(cli, levels_dir, stem, scratch)
        for view in FIELD_VIEWS:
            png = os.path.join(scratch, f"{stem}.{view}.png")
            subprocess.run([cli, "render", level, png, "--field", view], check=True,
                           stdout=subprocess.DEVNULL)
            tiles.append(png)
            labels.append(f"{title(stem)}: {view}")
    path = os.path.join(out, "course_fields.png")
    montage(tiles, labels, f"{len(FIELD_VIEWS)}x{len(rows)}", path, FIELD_TILE)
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
    if not stems:
        print(f"{args.levels}: no level in this course", file=sys.stderr)
        return 1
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
            level = level_file(args.cli, args.levels, stem, scratch)
            png = os.path.join(scratch, stem + ".png")
            subprocess.run([args.cli, "render", level, png], check=True,
                           stdout=subprocess.DEVNULL)
            keys = os.path.join(args.levels, stem + ".keys")
            par = par_time(keys)
            tiles.append(png)
            labels.append(label(stem, par))
            if len(solved) < SOLUTIONS_SHOWN and os.path.exists(keys):
                path_png = os.path.join(scratch, stem + ".path.png")
                subprocess.run([args.cli, "render", level, path_png, "--keys", keys], check=True,
                               stdout=subprocess.DEVNULL)
                solved.append((path_png, label(stem, par)))
        columns = min(5, len(tiles))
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
