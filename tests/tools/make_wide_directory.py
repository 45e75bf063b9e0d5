#!/usr/bin/env python3
"""Writes a compound file (version 3) whose root holds N empty streams chained as right siblings
of one another: a directory tree as deep as it has entries.

Usage: make_wide_directory.py OUT N
"""
import struct
import sys

SECTOR = 512
FREE, END, FAT_MARK, DIFAT_MARK, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC, 0xFFFFFFFF


def entry(name, kind, left, right, child, start, size):
    raw = name.encode("utf-16-le") + b"\0\0"
    return (raw.ljust(64, b"\0") + struct.pack("<HBB3I", len(raw), kind, 1, left, right, child)
            + b"\0" * 16 + b"\0" * 4 + b"\0" * 16 + struct.pack("<IIi", start, size, 0))


def main():
    out, n = sys.argv[1], int(sys.argv[2])
    entries = [entry("Root Entry", 5, NOSTREAM, NOSTREAM, 1 if n else NOSTREAM, END, 0)]
    for i in range(1, n + 1):
        entries.append(entry("s%07d" % i, 2, NOSTREAM, i + 1 if i < n else NOSTREAM, NOSTREAM, END, 0))
    directory = b"".join(entries)
    directory += b"\0" * (-len(directory) % SECTOR)
    dir_sectors = len(directory) // SECTOR
    per = SECTOR // 4
    fat_count, difat_count = 1, 0
    while True:  # grow the tables until they cover themselves
        total = dir_sectors + fat_count + difat_count
        need_fat = -(-total // per)
        need_difat = max(0, -(-(need_fat - 109) // (per - 1)))
        if (need_fat, need_difat) == (fat_count, difat_count):
            break
        fat_count, difat_count = need_fat, need_difat
    fat_ids = list(range(dir_sectors, dir_sectors + fat_count))
    difat_ids = list(range(dir_sectors + fat_count, dir_sectors + fat_count + difat_count))
    fat = [FREE] * (fat_count * per)
    for s in range(dir_sectors):
        fat[s] = s + 1 if s + 1 < dir_sectors else END
    for s in fat_ids:
        fat[s] = FAT_MARK
    for s in difat_ids:
        fat[s] = DIFAT_MARK
    header_difat = (fat_ids[:109] + [FREE] * 109)[:109]
    header = (bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1]) + b"\0" * 16
              + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
              + struct.pack("<IIIIIIIII", 0, fat_count, 0, 0, 4096, END, 0,
                            difat_ids[0] if difat_ids else END, difat_count)
              + struct.pack("<109I", *header_difat))
    difat = b""
    rest = fat_ids[109:]
    for k, sid in enumerate(difat_ids):
        chunk = (rest[k * (per - 1):(k + 1) * (per - 1)] + [FREE] * per)[:per - 1]
        nxt = difat_ids[k + 1] if k + 1 < len(difat_ids) else END
        difat += struct.pack("<%dI" % per, *(chunk + [nxt]))
    with open(out, "wb") as f:
        f.write(header + directory + struct.pack("<%dI" % len(fat), *fat) + difat)


if __name__ == "__main__":
    main()
