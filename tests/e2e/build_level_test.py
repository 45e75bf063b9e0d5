#!/usr/bin/python3
"""Building a level from scratch in the real window: lift the edit lock from the menu, place two
point charges of opposite sign, two overlapping magnetic regions, a new start point with launch
settings and the goal through their dialogs; check the field's colours; undo and redo with
Ctrl+Z; save it with Save As through the file dialog; quit; start again with the file on the
command line and check the same pixels; check what `zeph-cli export` reads from the file."""

import os
import subprocess

import zeph_e2e as e2e
from zeph_e2e import BLACK, BLUE, GREEN, RED, REGION_MARKER, WHITE

# Region colours of the strengths entered below, and of their sum in the overlap.
STRONG = (127, 255, 127)  # +2500
NEGATIVE = (174, 194, 255)  # -1000
LENS = (156, 255, 156)  # +1500

FIELD = [
    (300, 300, BLUE, "positive charge"),
    (290, 300, BLUE, "positive charge, inside"),
    (270, 300, WHITE, "beside the positive charge"),
    (450, 300, RED, "negative charge"),
    (445, 300, RED, "negative charge, inside"),
    (430, 300, WHITE, "beside the negative charge"),
    (510, 450, STRONG, "first region alone"),
    (600, 360, STRONG, "first region alone, above"),
    (740, 450, NEGATIVE, "second region alone"),
    (650, 450, LENS, "overlap lens"),
    (630, 430, LENS, "overlap lens, above"),
    (850, 200, GREEN, "goal"),
    (850, 180, GREEN, "goal, inside"),
    (850, 170, WHITE, "beside the goal"),
    (100, 500, BLACK, "particle on the new start point"),
    (104, 500, WHITE, "inside the start marker"),
    (20, 200, WHITE, "old start point cleared"),
]


def first_ink(app, shot, x_from, x_to, y):
    """The first pixel on row y, scanning from x_from toward x_to, that is not white."""
    step = 1 if x_to > x_from else -1
    for x in range(x_from, x_to, step):
        p = app.pixel(shot, x, y)
        if p != WHITE:
            return x, p
    return None, None


def check_outlines(app, shot):
    """Charges, goal and start marker are outlined in black."""
    for what, x_from, x_to, y in [("positive charge", 270, 300, 300),
                                  ("negative charge", 430, 450, 300),
                                  ("goal", 815, 850, 200),
                                  ("start marker", 80, 100, 500)]:
        x, p = first_ink(app, shot, x_from, x_to, y)
        if p != BLACK:
            e2e.fail("%s: first pixel left of the centre on row %d is %s at x %s, expected the "
                     "black outline (%s)" % (what, y, p, x, shot.path))


def marker_pixels(app, shot):
    return [app.pixel(shot, x, y) for y in range(0, 20) for x in range(955, 1000)]


def check_file(h, path):
    """The compound file's stream "Contents": 3088 bytes of version 16, read by an independent
    reader."""
    code = ("import olefile, sys\n"
            "f = olefile.OleFileIO(sys.argv[1])\n"
            "data = f.openstream('Contents').read()\n"
            "print(len(data), data[:4].hex(), data[-4:].hex())\n")
    result = subprocess.run(["/usr/bin/python3", "-c", code, path], capture_output=True,
                            text=True)
    if result.returncode != 0:
        e2e.fail("olefile cannot read %s: %s" % (path, result.stderr.strip()))
    if result.stdout.split() != ["3088", "0f100000", "00000000"]:
        e2e.fail("stream Contents of %s: %s" % (path, result.stdout.strip()))


def check_export(h, path):
    doc = h.export_level(path)
    expected_particle = {"start_x": 100, "start_y": 500, "start_vx": 3, "start_vy": -2,
                         "thrust_x": 0, "thrust_y": 0, "radius": 10, "charge": 20,
                         # 29 entered as percent: the file holds the nearest whole percent
                         "drag": 0.29}
    expected_charges = [{"x": 300, "y": 300, "charge": 50000, "radius": 18},
                        {"x": 450, "y": 300, "charge": -30000, "radius": 14}]
    expected_regions = [
        {"x": 600, "y": 450, "strength": 2500, "radius": 100, "color": e2e.packed(STRONG)},
        {"x": 680, "y": 450, "strength": -1000, "radius": 80, "color": e2e.packed(NEGATIVE)}]
    free_charge = {"x": 0, "y": 0, "charge": 0, "radius": 0}
    free_region = {"x": 0, "y": 0, "strength": 0, "radius": 0, "color": 0}
    problems = []

    def compare(where, actual, expected):
        if actual != expected:
            problems.append("%s: %s, expected %s" % (where, actual, expected))

    compare("format_version", doc["format_version"], 16)
    compare("embedded_objects", doc["embedded_objects"], 0)
    compare("particle", doc["particle"], expected_particle)
    compare("goal", doc["goal"], {"x": 850, "y": 200, "radius": 25})
    compare("charges", doc["charges"], expected_charges + [free_charge] * 58)
    compare("regions", doc["regions"], expected_regions + [free_region] * 13)
    if problems:
        e2e.fail("zeph-cli export of %s:\n  %s" % (path, "\n  ".join(problems)))


def flow(h):
    if h.settings_bytes() is not None:
        e2e.fail("the scratch folder already holds a settings file")
    app = h.start()
    # No settings file: editing is prohibited, so no edit-mode marker is drawn.
    app.wait_probes("locked", [(970, 10, WHITE, "no marker while locked"),
                               (20, 200, BLACK, "particle on the default start point")])

    app.toggle_lock()
    app.wait_probes("unlocked", [(970, 10, BLUE, "charge-mode marker once the lock is off")])

    # Two point charges in the charge mode the program starts in.
    app.click(300, 300)
    app.dialog("点電荷", ["50000"], before=e2e.CHARGE_DIALOG_TO_INPUT)
    app.wait_probes("positive_charge", FIELD[0:3])
    app.click(450, 300)
    app.dialog("点電荷", ["-30000"], before=e2e.CHARGE_DIALOG_TO_INPUT)
    app.wait_probes("negative_charge", FIELD[3:6])

    # Two regions; the second is placed inside the first with the region click mode set to add (Space).
    app.key("ctrl+m")

    def region_marker(shot):
        pixels = marker_pixels(app, shot)
        return REGION_MARKER in pixels and BLUE not in pixels

    overwrite = marker_pixels(app, app.wait_screen("region_mode", region_marker))
    app.click(600, 450)
    app.dialog("磁界領域", ["100", "2500"])  # radius first on screen, then the strength
    app.wait_probes("first_region", [(600, 450, STRONG, "first region")])
    app.key("space")
    app.wait_screen("region_click_mode", lambda s: marker_pixels(app, s) != overwrite,
                    "the marker text to change with the region click mode")
    app.click(680, 450)
    app.dialog("磁界領域", ["80", "-1000"])
    app.wait_probes("second_region", FIELD[6:11])

    # The start point with new launch settings: velocity, charge, thrust, then past OK and
    # Cancel to the drag input.
    app.key("ctrl+s")
    app.click(100, 500)
    app.dialog("スタート地点", ["3", "-2", "20", "15", "14", None, None, "29"])
    app.wait_probes("start_point", FIELD[14:17])

    app.key("ctrl+g")
    app.wait_probes("goal_mode", [(970, 10, GREEN, "goal-mode marker")])
    app.click(850, 200)
    app.dialog("ゴール地点", ["25"])
    built = app.wait_probes("built", FIELD)
    check_outlines(app, built)
    # One step of undo, which toggles: the goal's placement goes and comes back.
    app.key("ctrl+z")
    app.wait_probes("undone", [(850, 200, WHITE, "goal placement undone")] + FIELD[:11])
    app.key("ctrl+z")
    app.wait_probes("redone", FIELD)

    # Save As through Qt's file dialog.
    path = h.path("built_level")
    app.choose(e2e.MENU_FILE, e2e.FILE_ITEMS_BEFORE_RECENT.index("save_as"), 6)
    app.file_dialog("名前を付けて保存", path)
    app.wait_title("built_level - Zeph")
    if not os.path.isfile(path):
        e2e.fail("Save As wrote no file at " + path)
    app.quit()
    if h.settings_bytes() != b"\0\0\0\0":
        e2e.fail("the lifted lock was not written to zenvironment.dat: %r" % h.settings_bytes())
    profile = os.path.join(h.config, "zeph.ini")
    with open(profile, encoding="utf-8") as f:
        if "[Recent File List]\nFile1=%s\n" % path not in f.read():
            e2e.fail("the recent-file list in %s does not hold %s" % (profile, path))

    # The file on the command line shows the same level.
    app = h.start(path)
    app.wait_title("built_level - Zeph")
    reopened = app.wait_probes("reopened", FIELD + [(970, 10, BLUE, "charge-mode marker")])
    check_outlines(app, reopened)
    app.quit()

    check_file(h, path)
    check_export(h, path)


if __name__ == "__main__":
    e2e.main(flow)
