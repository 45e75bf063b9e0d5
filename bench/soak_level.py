#!/usr/bin/python3
"""Prints the soak level as `zeph-cli import` takes it: a level that never ends. The particle
circles clockwise inside a magnetic region (q B 0.001 = 1 per second: a circle of radius 60 at
60 px/s) that a second region overlaps away from the orbit, so the lens of overlap pixels is drawn too;
four weak positive charges in the corners pull it evenly, and the goal sits in a corner the
orbit never reaches."""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import zeph_e2e as e2e  # noqa: E402

PALE_GREEN = (229, 255, 229)  # the colour of strength 100

LEVEL = e2e.level(start=(500, 315), start_v=(60, 0), goal=(990, 740, 1),
                  charges=[(x, y, 300, 1) for x in (40, 960) for y in (40, 710)],
                  regions=[(500, 375, 100, 200, PALE_GREEN), (700, 375, 100, 100, PALE_GREEN)])

if __name__ == "__main__":
    json.dump(LEVEL, sys.stdout, indent=1)
    print()
