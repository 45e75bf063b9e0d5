#!/usr/bin/env python3
"""Writes a level as a plain file (no compound-file container) in the version 14 layout: four
header bytes, particle, goal, 60 charges, six regions, then bytes a version 14 reader ignores.

Usage: make_plain_level.py OUT [VERSION]   (VERSION 14 unless given; 12 or below omits regions,
16 or above has fifteen)
"""
import struct
import sys


def level_records(version):
    """The records of the level in the layout of VERSION, packed."""
    recs = []

    def rec(*v):
        recs.append(list(v) + [0] * (10 - len(v)))

    rec(120, 340, 3, -4, 5, -6, 10, -7, 29)
    rec(900, 700, 0, 0, 0, 0, 15)
    for i in range(60):
        if i == 0:
            rec(50, 60, 0, 0, 0, 0, 5, 1000)
        elif i == 7:
            rec(-5, 70, 0, 0, 0, 0, 7, -300)
        else:
            rec(i, 2 * i)
    regions = 0 if version <= 12 else 6 if version <= 15 else 15
    for i in range(regions):
        if i == 0:
            rec(400, 300, 0, 0, 0, 0, 50, 100, 0x00C0FFC0)
        elif i == 5:
            rec(410, 310, 0, 0, 0, 0, 40, -200, 0x00FFA0A0)
        else:
            rec(3 * i, 4 * i)
    return b"".join(struct.pack("<8iIi", *r) for r in recs)


def main():
    out = sys.argv[1]
    version = int(sys.argv[2]) if len(sys.argv) > 2 else 14
    body = level_records(version)
    tail = struct.pack("<I", 3) + b"ignored by this version"
    with open(out, "wb") as f:
        f.write(bytes([0x0F, version & 0xFF, 0, 0]) + body + tail)


if __name__ == "__main__":
    main()
