#!/usr/bin/python3
"""The whole field in the player's window on the screen it is given (--screen, and Qt's scale
factor --scale-factor): on a screen too low for the 1000 x 750 field with the window's bars
(1280 x 720) the view shows it scaled down, its aspect kept; on a high-DPI screen (2560 x 1600
at a scale factor of 2) the window still fits. Either way the window stands inside the screen and
the charges in the field's top left and bottom right corners show whole, where the scale puts
them, with the status bar below the field's last row."""

import math

import zeph_e2e as e2e
from zeph_e2e import BLUE, WHITE

# Blue charges near two corners of the field, their centres 15 pixels in from its edges.
RADIUS = 10
CORNERS = [(15, 15), (985, 735)]
LEVEL = e2e.level(start=(500, 375), goal=(500, 600, 20),
                  charges=[(x, y, 1000, RADIUS) for x, y in CORNERS])
FIELD = (1000, 750)


def blue_blob(shot, box):
    """(count, centre x, centre y) of the pure blue pixels within a screen box."""
    x0, y0, w, hh = box
    xs, ys = [], []
    for y in range(max(y0, 0), min(y0 + hh, shot.height)):
        for x in range(max(x0, 0), min(x0 + w, shot.width)):
            if shot.pixel(x, y) == BLUE:
                xs.append(x)
                ys.append(y)
    if not xs:
        return 0, None, None
    return len(xs), sum(xs) / len(xs), sum(ys) / len(ys)


def flow(h):
    scale_factor = float(h.options["--scale-factor"])
    width, height = h.screen_size
    path = h.import_level("corners", LEVEL)
    env = dict(h.gui_env, QT_SCALE_FACTOR=h.options["--scale-factor"])
    app = h.start("--course", path, popen={"env": env})
    app.wait_title("corners - Zeph")
    # The how-to page of the first start stands over the field's right part on a narrow screen.
    e2e.close_how_to(app)

    def laid_out(shot):
        x, y, w, hh = e2e.geometry(app.main)
        return x >= 0 and y >= 0 and x + w <= width and y + hh <= height

    shot = app.wait_screen("field", laid_out, "the window within the screen")
    x, y, w, hh = e2e.geometry(app.main)
    # The view's height on the screen: white down column 100 of the field (empty there) from its
    # top row to the status bar.
    ox, oy = app.origin
    column = ox + 100
    view_height = 0
    while oy + view_height < y + hh and shot.pixel(column, oy + view_height) == WHITE:
        view_height += 1
    scale = view_height / FIELD[1]
    # Unscaled but for Qt's factor where the screen has room for the field and the window's bars,
    # else scaled down to the room left.
    bars = hh - view_height
    expected = min(scale_factor, (height - bars) / FIELD[1], width / FIELD[0])
    if abs(scale - expected) > 0.01:
        e2e.fail("the field is shown at %.3f, expected %.3f with %d rows of bars (%s)" %
                 (scale, expected, bars, shot.path))
    if shot.pixel(column, oy + view_height) is None or oy + view_height >= y + hh:
        e2e.fail("no status bar below the field (%s)" % shot.path)
    # The scale is measured from whole rows: a pixel's slack.
    if ox + FIELD[0] * scale > x + w + 1:
        e2e.fail("the field (%.0f wide from %d) is cut at the window's right edge %d (%s)" %
                 (FIELD[0] * scale, ox, x + w, shot.path))

    # Each corner's charge: whole (its disc's inside, at least) and where the scale puts it.
    inside = math.pi * ((RADIUS - 1.5) * scale) ** 2
    margin = int(30 * scale)
    for fx, fy in CORNERS:
        ex, ey = ox + fx * scale, oy + fy * scale
        box = (int(ex) - margin, int(ey) - margin, 2 * margin, 2 * margin)
        count, cx, cy = blue_blob(shot, box)
        if count < 0.8 * inside:
            e2e.fail("the charge at field (%d, %d) shows %d blue pixels, expected about %.0f (%s)" %
                     (fx, fy, count, inside, shot.path))
        if abs(cx - ex) > 1.5 * max(scale, 1) or abs(cy - ey) > 1.5 * max(scale, 1):
            e2e.fail("the charge at field (%d, %d) is drawn at (%.1f, %.1f), expected (%.1f, "
                     "%.1f) at the scale %.3f (%s)" % (fx, fy, cx, cy, ex, ey, scale, shot.path))
        if not (x <= cx < x + w and y <= cy < oy + view_height):
            e2e.fail("the charge at field (%d, %d) is outside the view (%s)" % (fx, fy, shot.path))
    app.quit()


if __name__ == "__main__":
    e2e.main(flow, extra_options=("--scale-factor",))
