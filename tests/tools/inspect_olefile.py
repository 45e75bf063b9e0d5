#!/usr/bin/python3
"""Lists a compound file as olefile reads it, one entry a line, in a stable order:
  root CLSID
  storage PATH CLSID
  stream PATH SIZE HEX
CLSID is olefile's text form (empty when all zero); PATH joins names with '/', each name's
characters below 0x20 written as \\xNN.

Usage: /usr/bin/python3 inspect_olefile.py FILE
"""
import sys

import olefile


def show(name):
    return "".join("\\x%02x" % ord(c) if ord(c) < 0x20 else c for c in name)


def main():
    ole = olefile.OleFileIO(sys.argv[1])
    print("root", ole.root.clsid)
    for path in sorted(ole.listdir(streams=True, storages=True)):
        shown = "/".join(show(p) for p in path)
        if ole.get_type(path) == olefile.STGTY_STORAGE:
            print("storage", shown, ole.getclsid(path))
        else:
            data = ole.openstream(path).read()
            print("stream", shown, len(data), data.hex())


if __name__ == "__main__":
    main()
