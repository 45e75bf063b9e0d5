#!/usr/bin/python3
"""Reads the stream "Contents" (found without regard to case, as olefile finds names) of compound
files with olefile, an implementation independent of libgsf, in its default lenient mode.

Usage:
  /usr/bin/python3 olefile_contents.py IN_DIR OUT_DIR
      For every file IN_DIR/NAME writes OUT_DIR/NAME with the stream's bytes, or
      OUT_DIR/NAME.error with the reason olefile gave none.
  /usr/bin/python3 olefile_contents.py --serve
      Answers requests on stdin until it closes. A request is a 4-byte little-endian length and
      that many bytes of a file; the answer is one status byte (0: read, 1: not read), a 4-byte
      little-endian length and the stream's bytes or the reason.
"""
import io
import logging
import os
import struct
import sys

import olefile


def contents(data):
    """The bytes olefile reads as "Contents", or raises."""
    ole = olefile.OleFileIO(io.BytesIO(data))
    try:
        return ole.openstream("Contents").read()
    finally:
        ole.close()


def answer(data):
    try:
        return 0, contents(data)
    except Exception as e:  # any failure of olefile is an answer, not an end of the service
        return 1, ("%s: %s" % (type(e).__name__, e)).encode("utf-8", "replace")


def read_exact(stream, n):
    chunks = []
    while n > 0:
        chunk = stream.read(n)
        if not chunk:
            return None
        chunks.append(chunk)
        n -= len(chunk)
    return b"".join(chunks)


def serve():
    stdin, stdout = sys.stdin.buffer, sys.stdout.buffer
    while True:
        head = read_exact(stdin, 4)
        if head is None:
            return
        data = read_exact(stdin, struct.unpack("<I", head)[0])
        if data is None:
            return
        status, body = answer(data)
        stdout.write(struct.pack("<BI", status, len(body)) + body)
        stdout.flush()


def batch(in_dir, out_dir):
    for name in sorted(os.listdir(in_dir)):
        with open(os.path.join(in_dir, name), "rb") as f:
            status, body = answer(f.read())
        with open(os.path.join(out_dir, name + (".error" if status else "")), "wb") as f:
            f.write(body)


def main():
    logging.disable(logging.CRITICAL)
    if sys.argv[1:] == ["--serve"]:
        serve()
    elif len(sys.argv) == 3:
        batch(sys.argv[1], sys.argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
