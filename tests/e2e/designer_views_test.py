"""The views of the forces in the designer's window (`zeph --design`), on a copy of a course
level:

- arrows: F2 on, a charge dragged (screenshots while the pointer is down), saved; the arrows of a
  region away from the charge's old and new places equal those of `zeph-cli render --field
  arrows` of the saved level, pixel for pixel.
- english: the same drag with `--lang en`, F3 and F4 on as well, screenshots while dragging.
"""

import os
import struct
import time
import zlib

import designer_test as d
import zeph_e2e as e2e

MOVED = (600, 300)
# Field pixels away from the charge at either place, the start point's coast, the goal and the
# legends: lower right of the field.
REGION = (660, 430, 320, 280)


def read_png(path):
    """Width, height and a pixel function (RGB) of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    pos = 8
    idat = b""
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    if depth != 8 or colour not in (2, 6):
        e2e.fail("unexpected PNG %s: depth %d colour %d" % (path, depth, colour))
    n = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * n
    rows = []
    previous = bytearray(stride)
    i = 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - n] if x >= n else 0
            b = previous[x]
            c = previous[x - n] if x >= n else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, lambda x, y: tuple(rows[y][x * n:x * n + 3])


def drag_with_shots(h, app, a, b, name, steps=12):
    app.point_at(*a)
    e2e.xdotool("mousedown", "1")
    for i in range(1, steps + 1):
        app.point_at(a[0] + (b[0] - a[0]) * i // steps, a[1] + (b[1] - a[1]) * i // steps)
        time.sleep(0.03)
        if i == steps // 2:
            time.sleep(0.3)
            h.shot(name + "_while_dragging")
    time.sleep(0.3)
    h.shot(name + "_before_release")
    e2e.xdotool("mouseup", "1")


def compare_with_cli(h, app, level):
    out = h.path("arrows.png")
    h.cli_run_command("render", level, out, "--field", "arrows")
    width, height, expected = read_png(out)
    if (width, height) != (1000, 750):
        e2e.fail("zeph-cli render wrote %d x %d" % (width, height))
    x0, y0, w, hh = REGION

    def mismatched(shot):
        bad = []
        for y in range(y0, y0 + hh):
            for x in range(x0, x0 + w):
                if app.pixel(shot, x, y) != expected(x, y):
                    bad.append((x, y, app.pixel(shot, x, y), expected(x, y)))
        return bad

    shot = e2e.wait_for("the arrows of the saved level on the screen",
                        lambda: (lambda s: s if not mismatched(s) else None)(e2e.Screenshot()),
                        10)
    sx, sy = app.screen(x0, y0)
    h.shot("arrows_region", box=(sx, sy, w, hh))
    # The region is not blank: the arrows are in it.
    ink = sum(1 for y in range(y0, y0 + hh, 2) for x in range(x0, x0 + w, 2)
              if app.pixel(shot, x, y) != e2e.WHITE)
    if ink < 100:
        e2e.fail("the region compared holds %d pixels of ink: no arrows shown" % ink)


def flow_arrows(h):
    level = d.copy_level(h)
    app = d.start(h, level)
    app.key("F2")
    time.sleep(0.5)
    h.shot("arrows_on")
    drag_with_shots(h, app, d.CHARGE, MOVED, "arrows")
    app.wait_modified(True)
    app.save()
    compare_with_cli(h, app, level)
    app.kill()


def flow_english(h):
    level = d.copy_level(h)
    app = d.start(h, level, "--lang", "en")
    for key in ("F2", "F3", "F4"):
        app.key(key)
    time.sleep(0.5)
    h.shot("english_views_on")
    drag_with_shots(h, app, d.CHARGE, MOVED, "english")
    app.wait_modified(True)
    time.sleep(0.5)
    h.shot("english_released")
    app.key("ctrl+plus")
    time.sleep(0.5)
    h.shot("english_zoomed")
    app.kill()


FLOWS = {"arrows": flow_arrows, "english": flow_english}


if __name__ == "__main__":
    e2e.main(lambda h: FLOWS[h.options["--flow"]](h), extra_options=["--flow", "--levels"])
