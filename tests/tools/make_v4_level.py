#!/usr/bin/env python3
"""Writes a level as a compound file of version 4 (4096-byte sectors), which neither libgsf nor
the npm package cfb writes: the version 16 level of make_plain_level.py with no embedded objects
in a "Contents" stream (in the mini stream), and a storage "Embedding 1" holding a stream
"CONTENTS" of 5000 bytes (in sectors of its own).

Usage: make_v4_level.py OUT
"""
import struct
import sys

from make_plain_level import level_records

SECTOR = 4096
MINI = 64
FREE, END, FAT_MARK, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
DOCUMENT_CLSID = bytes.fromhex("413c2d6f7e8b594a9d125e4c7a0b93f6")


def entry(name, kind, right, child, start, size, clsid=b"\0" * 16):
    raw = name.encode("utf-16-le") + b"\0\0" if name else b""
    return (raw.ljust(64, b"\0") + struct.pack("<HBB3I", len(raw), kind, 1 if kind else 0,
                                                 NOSTREAM, right, child)
            + clsid + b"\0" * 4 + b"\0" * 16 + struct.pack("<IQ", start, size))


def pad(data, unit):
    return data + b"\0" * (-len(data) % unit)


def main():
    contents = bytes([0x0F, 16, 0, 0]) + level_records(16) + struct.pack("<I", 0)
    data = bytes((i * 31 + 4) & 0xFF for i in range(5000))
    mini_sectors = -(-len(contents) // MINI)
    # Sectors: 0 allocation table, 1 directory, 2 mini allocation table, 3 mini stream,
    # 4 and 5 the stream of the storage.
    fat = [FAT_MARK, END, END, END, 5, END] + [FREE] * (SECTOR // 4 - 6)
    minifat = list(range(1, mini_sectors)) + [END]
    minifat += [FREE] * (SECTOR // 4 - len(minifat))
    directory = (entry("Root Entry", 5, NOSTREAM, 1, 3, mini_sectors * MINI, DOCUMENT_CLSID)
                 + entry("Contents", 2, 2, NOSTREAM, 0, len(contents))
                 + entry("Embedding 1", 1, NOSTREAM, 3, 0, 0)
                 + entry("CONTENTS", 2, NOSTREAM, NOSTREAM, 4, len(data)))
    while len(directory) < SECTOR:
        directory += entry("", 0, NOSTREAM, NOSTREAM, 0, 0)
    header = (bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1]) + b"\0" * 16
              + struct.pack("<HHHHH", 0x3E, 4, 0xFFFE, 12, 6) + b"\0" * 6
              + struct.pack("<IIIIIIIII", 1, 1, 1, 0, 4096, 2, 1, END, 0)
              + struct.pack("<109I", 0, *([FREE] * 108)))
    with open(sys.argv[1], "wb") as f:
        f.write(pad(header, SECTOR) + struct.pack("<1024I", *fat) + directory
                + struct.pack("<1024I", *minifat) + pad(contents, SECTOR) + pad(data, SECTOR))


if __name__ == "__main__":
    main()
