#!/usr/bin/env python3
"""The course's levels as data, and the writer of their JSON sources.

    python3 levels/tools/course.py            writes levels/NN-title.json and levels/course.txt
    python3 levels/tools/course.py --check    fails if a written file differs from this table

Every level is placed as the editor would place it: whole-pixel positions, a charge's radius
from its value (ChargeRadius, then truncated as the level file stores it), a region's colour
from its strength, regions in descending order of radius. The checks below keep every object
inside the visible part of the field: below the status line band and above row 700.
"""

import argparse
import json
import math
import os
import sys

LEVELS_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FIELD_W, FIELD_H = 1000, 750
TOP, BOTTOM = 40, 700  # rows an object's box must stay within

def corridor_middle(x):
    """The middle row of level 14's corridor at column x: level, a bend, level again."""
    if x <= 420:
        return 380
    if x >= 600:
        return 560
    return 380 + (x - 420) * 180 // 180


def slalom_walls():
    """Level 11's three walls of overlapping red discs, no gap a point slips through.

    A wall's discs (-118000, radius 28) stand 50 apart; a blue charge on each disc but the one
    at the field's edge cancels most of its pull, so a wall pulls about as hard as a thin row of
    small charges while the uncancelled end disc makes the way round the edge of the field
    deadly. Blue first: each red disc is drawn over its blue twin.
    """
    walls = [(300, [672 - 50 * i for i in range(7)]), (550, [68 + 50 * i for i in range(7)]),
             (800, [672 - 50 * i for i in range(7)])]
    blue = [(x, y, 111000) for x, ys in walls for y in ys[1:]]
    red = [(x, y, -118000) for x, ys in walls for y in ys]
    return blue + red


# Each level: stem, what it teaches, the particle (start, velocity, charge, drag in hundredths),
# the goal (x, y, radius), point charges (x, y, charge) and regions (x, y, strength, radius).
LEVELS = [
    dict(stem="01-first-flight", teaches="F5 alone: the launch velocity reaches the goal",
         start=(120, 380), v=(90, 0), q=10, drag=0, goal=(820, 380, 45),
         charges=[], regions=[]),
    dict(stem="02-one-key", teaches="one arrow key, held for a while, lifts the path",
         start=(120, 600), v=(80, 0), q=10, drag=0, goal=(820, 360, 45),
         charges=[], regions=[]),
    dict(stem="03-blue-pushes", teaches="a positive (blue) charge pushes the particle away",
         start=(100, 380), v=(80, 0), q=1, drag=0, goal=(850, 200, 45),
         charges=[(470, 460, 60000)], regions=[]),
    dict(stem="04-red-pulls", teaches="a negative (red) charge pulls; swing round, never touch",
         start=(150, 620), v=(110, 0), q=20, drag=0, goal=(180, 230, 40),
         charges=[(520, 430, -60000)], regions=[]),
    dict(stem="05-magnetic-bend", teaches="a magnetic region bends the path sideways",
         start=(100, 620), v=(90, 0), q=1, drag=0, goal=(640, 150, 45),
         charges=[], regions=[(560, 450, -350, 230)]),
    dict(stem="06-both-fields", teaches="regions of both signs overlap: where they cancel, no turn",
         start=(80, 300), v=(90, 0), q=1, drag=0, goal=(900, 440, 40),
         charges=[], regions=[(330, 340, 200, 180), (580, 380, -200, 180)]),
    dict(stem="07-thick-air", teaches="drag eats the launch speed: keep thrusting",
         start=(100, 500), v=(120, 0), q=10, drag=20, goal=(880, 300, 40),
         charges=[], regions=[]),
    dict(stem="08-long-way-round", teaches="a long flight round a red wall (a neutral particle: nothing pulls)",
         start=(100, 620), v=(60, 0), q=0, drag=0, goal=(120, 140, 40),
         charges=[(x, 380, -15000) for x in range(12, 790, 16)], regions=[]),
    dict(stem="09-the-gate", teaches="thread the gap between two red charges",
         start=(100, 200), v=(60, 0), q=2, drag=0, goal=(880, 560, 35),
         charges=[(520, 330, -15000), (520, 450, -15000)], regions=[]),
    dict(stem="10-pinhole", teaches="a small goal behind a push: aim with short taps",
         start=(100, 600), v=(50, -20), q=2, drag=0, goal=(860, 200, 25),
         charges=[(480, 440, 40000)], regions=[]),
    dict(stem="11-slalom", teaches="three red walls: weave through their open ends",
         start=(80, 320), v=(40, 0), q=1, drag=0, goal=(920, 320, 45),
         charges=slalom_walls(), regions=[]),
    dict(stem="12-u-turn", teaches="a strong region turns you right round",
         start=(100, 250), v=(100, 0), q=2, drag=0, goal=(100, 520, 35),
         charges=[(450, 385, -20000)], regions=[(700, 385, 900, 220)]),
    dict(stem="13-syrup", teaches="drag and a red pull: thrust carries you, the pull can kill",
         start=(80, 380), v=(80, 0), q=10, drag=10, goal=(900, 380, 60),
         charges=[(500, 380, -15000), (500, 560, 15000), (500, 200, 15000)], regions=[]),
    dict(stem="14-corridor", teaches="a bending corridor between two rows of red charges that push",
         start=(60, 380), v=(40, 0), q=-1, drag=0, goal=(930, 560, 40),
         charges=[(x, corridor_middle(x) + side, -20000)
                  for x in range(180, 900, 30) for side in (-70, 70)], regions=[]),
    dict(stem="15-slingshot", teaches="swing round a heavy red charge to reach its far side",
         start=(100, 620), v=(70, 0), q=15, drag=0, goal=(250, 200, 35),
         charges=[(560, 400, -60000), (760, 600, 30000)], regions=[]),
    dict(stem="16-field-maze", teaches="four regions, each turning its own way",
         start=(80, 650), v=(90, 0), q=1, drag=0, goal=(900, 100, 35),
         charges=[],
         regions=[(300, 520, -500, 150), (620, 560, 500, 140), (720, 280, -500, 150),
                  (380, 220, 400, 130)]),
    dict(stem="17-double-swing", teaches="two red charges, two swings, one path",
         start=(80, 380), v=(70, 0), q=20, drag=0, goal=(900, 600, 40),
         charges=[(380, 250, -40000), (660, 500, -40000)], regions=[]),
    dict(stem="18-eye-of-the-needle", teaches="a gate inside a magnetic region",
         start=(80, 410), v=(70, 0), q=2, drag=0, goal=(880, 410, 40),
         charges=[(500, 360, -10000), (500, 460, -10000), (500, 260, 8000), (500, 560, 8000)],
         regions=[(500, 410, -200, 250)]),
    dict(stem="19-crosswind", teaches="drag, fields and charges at once",
         start=(80, 620), v=(100, 0), q=1, drag=5, goal=(880, 120, 30),
         charges=[(450, 300, -25000), (700, 500, 20000), (250, 300, 10000)],
         regions=[(600, 250, 700, 160), (300, 520, -300, 140)]),
    dict(stem="20-finale", teaches="everything, and a small goal",
         start=(60, 380), v=(60, 0), q=2, drag=3, goal=(936, 380, 36),
         charges=[(300, 300, -15000), (300, 460, -15000), (560, 200, 20000), (560, 560, 20000),
                  (700, 380, -25000), (840, 300, -8000), (840, 460, -8000)],
         regions=[(560, 380, 800, 180), (440, 380, -800, 120)]),
]


def trunc(v):
    return math.trunc(v)


def charge_radius(charge):
    """The editor's radius for a charge, as the level file keeps it (a whole number)."""
    q = trunc(charge)
    n = abs(q + 120) // 150
    return trunc(math.sqrt(n))


def region_color(strength):
    """The editor's colour for a non-zero strength, packed with red in the low byte."""
    s = math.sqrt(abs(strength) * 0.0001)
    if strength > 0:
        v = trunc(255 - s * 255) % 256
        r, g, b = v, 255, v
    else:
        r, g, b = trunc(255 - s * 255) % 256, trunc(255 - s * 192) % 256, 255
    return r | g << 8 | b << 16


def problems(level):
    """What would look wrong in the window, as a list of texts (empty when all is well)."""
    out = []

    def box(what, x, y, r):
        if x - r < 0 or x + r > FIELD_W or y - r < TOP or y + r > BOTTOM:
            out.append(f"{what} at ({x}, {y}) radius {r} leaves rows {TOP}..{BOTTOM} or the field")

    sx, sy = level["start"]
    box("start marker", sx, sy, 10)
    gx, gy, gr = level["goal"]
    box("goal", gx, gy, gr)
    for x, y, c in level["charges"]:
        box(f"charge {c}", x, y, charge_radius(c))
    for x, y, b, r in level["regions"]:
        box(f"region {b}", x, y, r)
    if len(level["charges"]) > 60 or len(level["regions"]) > 15:
        out.append("too many objects")
    drag = level["drag"] / 100
    if trunc(drag * 100) != level["drag"]:
        out.append("drag does not survive the file")
    values = [sx, sy, *level["v"], level["q"], gx, gy, gr]
    values += [v for c in level["charges"] for v in c] + [v for r in level["regions"] for v in r]
    if any(not isinstance(v, int) for v in values):
        out.append("every number must be a whole number")
    return out


def level_json(level):
    """The JSON document `zeph-cli import` takes, one object per line."""
    sx, sy = level["start"]
    vx, vy = level["v"]
    particle = {"start_x": sx, "start_y": sy, "start_vx": vx, "start_vy": vy, "thrust_x": 0,
                "thrust_y": 0, "radius": 10, "charge": level["q"], "drag": level["drag"] / 100 if level["drag"] else 0}
    gx, gy, gr = level["goal"]
    charges = [{"x": x, "y": y, "charge": c, "radius": charge_radius(c)}
               for x, y, c in level["charges"]]
    charges += [{"x": 0, "y": 0, "charge": 0, "radius": 0}] * (60 - len(charges))
    # The editor keeps regions in descending order of radius.
    ordered = sorted(level["regions"], key=lambda r: -r[3])
    regions = [{"x": x, "y": y, "strength": b, "radius": r, "color": region_color(b)}
               for x, y, b, r in ordered]
    regions += [{"x": 0, "y": 0, "strength": 0, "radius": 0, "color": 0}] * (15 - len(regions))

    def obj(d):
        return json.dumps(d, ensure_ascii=True)

    lines = ["{", '  "format_version": 16,', f'  "particle": {obj(particle)},',
             f'  "goal": {obj({"x": gx, "y": gy, "radius": gr})},', '  "charges": [']
    lines += [f"    {obj(c)}," for c in charges[:-1]] + [f"    {obj(charges[-1])}", "  ],"]
    lines += ['  "regions": [']
    lines += [f"    {obj(r)}," for r in regions[:-1]] + [f"    {obj(regions[-1])}", "  ],"]
    lines += ['  "embedded_objects": 0', "}"]
    return "\n".join(lines) + "\n"


def outputs():
    """Every file this table makes, by path."""
    files = {}
    for level in LEVELS:
        files[os.path.join(LEVELS_DIR, level["stem"] + ".json")] = level_json(level)
    files[os.path.join(LEVELS_DIR, "course.txt")] = "".join(l["stem"] + "\n" for l in LEVELS)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    bad = False
    for level in LEVELS:
        for p in problems(level):
            print(f"{level['stem']}: {p}", file=sys.stderr)
            bad = True
    for path, text in outputs().items():
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print(f"{path}: differs from the table", file=sys.stderr)
                bad = True
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
