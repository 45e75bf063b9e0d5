#!/usr/bin/python3
"""The player's window (`zeph --course`) in the real program, one flow per run (--flow NAME):

start      with an empty data folder: the how-to page comes up off the goal, the view holds
           the field's 750 rows and 1000 columns, and a replayed run along row 742 shows its trail
           and the particle's marker on that row.
marker     the orange marker stands on the start point before a run and follows the particle
           during one.
clear      level 01 cleared with F5: the Clear dialog with its bronze medal; Enter (次へ) opens
           02; the runs store holds the clear; the level list (コース > レベル一覧) shows 01's
           medal, and Enter on its first row opens 01 again.
game_over  replayed key files end in the Game Over dialog, which says why (a red charge touched,
           or the field left); a replay is not kept, the player's next run is.
ghost      after a clear, the next run shows the best clear's path ahead of the particle and the
           hollow ghost marker along it; the first run showed neither.
hint       コース > ヒント on level 11 draws its forgiving plan's path in faint teal; a run started
           and stopped with Esc takes it away, and the run is kept with the "# hint" note.
kept       the program ended (SIGTERM) while the Clear dialog of level 01 is up: the clear is in
           the runs store all the same.
watched    level 20, the course's last, replaying its par run: its Clear dialog leads to no
           course-complete page (the player cleared nothing).
views      F3 lays the potential map over the field and takes it off again, the coast's purple
           dots show ahead of the start point from the first start and F7 takes them off, and
           the profile keeps the switches; in the classic window the same keys change nothing on
           the screen.

Field positions are in field pixels from the view's top left corner (the field is not scaled
on this screen)."""

import os
import time

import zeph_e2e as e2e
from zeph_e2e import WHITE

ORANGE = (0xFF, 0x8C, 0x00)  # the marker's fill
BRONZE = (0xCD, 0x7F, 0x32)
GOLD = (0xD4, 0xAF, 0x37)
SILVER = (0xA8, 0xA9, 0xAD)
FIELD = (1000, 750)

# Straight along row 742, ten rows above the field's bottom edge, into a goal: no key needed.
BOTTOM_ROW = 742
BOTTOM_LEVEL = e2e.level(start=(30, BOTTOM_ROW), start_v=(200, 0), goal=(900, BOTTOM_ROW, 25))
# Pulled into a red charge (touched at tick 36), and out at the left edge.
RED_LEVEL = e2e.level(start=(100, 300), start_v=(100, 0), charges=[(300, 300, -5000, 18)])
LEFT_LEVEL = e2e.level(start=(100, 300), start_v=(-100, 0))

# Level 01 of the course: launched to the right along row 380 from x 120, into the goal at 820.
FIRST_ROW = 380
FIRST_START = 120
FIRST_GOAL = (820, 380, 45)


def course_level(h, name):
    """A level of the course as the build has it, beside the program's folder."""
    return os.path.join(os.path.dirname(os.path.dirname(h.zeph)), "levels", name)


def empty_keys(h):
    """A key file without key events: the run goes as launched."""
    path = h.path("no_keys.keys")
    with open(path, "w"):
        pass
    return path


def matching(shot, box, predicate):
    """The screen points of `box` (x, y, width, height) whose pixel satisfies `predicate`."""
    x0, y0, w, hh = box
    out = []
    for y in range(max(y0, 0), min(y0 + hh, shot.height)):
        row = shot.data[(y * shot.width + x0) * 3:(y * shot.width + x0 + w) * 3]
        for i in range(0, len(row) - 2, 3):
            if predicate((row[i], row[i + 1], row[i + 2])):
                out.append((x0 + i // 3, y))
    return out


def box_bytes(shot, box):
    """The pixels of a screen box (x, y, width, height), row by row."""
    x0, y0, w, hh = box
    return b"".join(shot.data[(y * shot.width + x0) * 3:(y * shot.width + x0 + w) * 3]
                    for y in range(y0, y0 + hh))


def field_box(app, left, top, right, bottom):
    """A field rectangle (right and bottom excluded) as a screen box."""
    x, y = app.screen(left, top)
    return (x, y, right - left, bottom - top)


def marker_centre(app, shot, box=(0, 0) + FIELD):
    """The centre of the marker's orange fill within a field box, in field pixels; None if no
    pixel there is the marker's orange."""
    points = matching(shot, field_box(app, *box), lambda p: p == ORANGE)
    if len(points) < 9:
        return None
    cx = sum(p[0] for p in points) / len(points) - app.origin[0]
    cy = sum(p[1] for p in points) / len(points) - app.origin[1]
    return cx, cy


def view_size(app, shot, row, column):
    """The view's width and height on the screen: the white reaching right along field row `row`
    and down along field column `column` from the view's top left corner (both free of
    drawings), up to the window's edge, the status bar or the screen's end."""
    x0, y0, w, hh = e2e.geometry(app.main)
    width = 0
    while app.origin[0] + width < x0 + w and app.pixel(shot, width, row) == WHITE:
        width += 1
    height = 0
    while app.origin[1] + height < y0 + hh and app.pixel(shot, column, height) == WHITE:
        height += 1
    return width, height


def how_to_seen(h):
    """A profile in which the how-to page was shown before: it does not come up."""
    with open(os.path.join(h.config, "zeph.ini"), "w") as f:
        f.write("[Player]\nHowToShown=1\n")


def flow_start(h):
    profile = os.path.join(h.config, "zeph.ini")
    if os.path.exists(profile) or os.listdir(h.data):
        e2e.fail("the flow does not start from an empty data folder and profile")
    app = h.start("--course")
    app.wait_title("01 はじめての飛行 - Zeph")
    panel = app.wait_window("遊び方")
    shot = app.wait_screen("start", lambda s: marker_centre(app, s) is not None)
    px, py, pw, ph = e2e.geometry(panel)
    mx, my, mw, mh = e2e.geometry(app.main)
    # Level with the field, and with no room beside the window over the side of the field away
    # from the goal: the menu bar and the goal stay in view.
    gx, gy = app.screen(FIRST_GOAL[0] - FIRST_GOAL[2], FIRST_GOAL[1] - FIRST_GOAL[2])
    size = 2 * FIRST_GOAL[2]
    if py < app.origin[1] or (px < gx + size and gx < px + pw and py < gy + size and gy < py + ph):
        e2e.fail("the how-to page (%d, %d %dx%d) covers the menu bar or the goal of the window "
                 "(%d, %d %dx%d), %s" % (px, py, pw, ph, mx, my, mw, mh, shot.path))
    shot.save(os.path.join(h.artifacts, "how_to.png"), (px, py, pw, ph))
    right, bottom = max(px + pw, mx + mw), max(py + ph, my + mh)
    shot.save(os.path.join(h.artifacts, "start.png"), (mx, my, right - mx, bottom - my))
    # The player's settings are not written while the first start is on its way (the recent
    # file list is the opened level's, as in the classic window); closing the page keeps that it
    # was shown.
    if os.path.exists(profile):
        with open(profile) as f:
            if "[Player]" in f.read():
                e2e.fail("the first start wrote the player's settings before the how-to page "
                         "was closed")
    # Esc closes the page; then the whole field, unscaled: the view is as wide as the window,
    # 1000 columns, and its 750 rows end on the status bar. Row 600 and column 500 of level 01
    # are empty.
    e2e.close_how_to(app)
    shot = app.wait_screen("how_to_closed", lambda s: True)
    if mw != FIELD[0]:
        e2e.fail("the window is %d wide, the field %d (%s)" % (mw, FIELD[0], shot.path))
    width, height = view_size(app, shot, 600, 500)
    if (width, height) != FIELD:
        e2e.fail("the view shows %dx%d field pixels, expected %dx%d (%s)" %
                 ((width, height) + FIELD + (shot.path,)))
    below = app.pixel(shot, 300, FIELD[1])
    if below == WHITE or app.origin[1] + FIELD[1] >= my + mh:
        e2e.fail("no status bar below the field's last row (%s)" % shot.path)
    if mx + mw > h.screen_size[0] or my + mh > h.screen_size[1]:
        e2e.fail("the window (%d, %d %dx%d) leaves the screen" % (mx, my, mw, mh))
    with open(profile) as f:
        if "HowToShown=1" not in f.read():
            e2e.fail("the profile does not remember that the how-to page was shown")
    app.quit()

    # Row 742: the replayed run's marker on the way, its trail once the Clear dialog is up.
    bottom = h.import_level("bottom_row", BOTTOM_LEVEL)
    app = h.start("--course", bottom, "--replay", empty_keys(h))
    seen = []

    def marker_on_the_way(s):
        centre = marker_centre(app, s, (100, BOTTOM_ROW - 10, 850, FIELD[1]))
        seen[:] = [centre]
        return centre is not None and 200 < centre[0] < 850

    run = app.wait_screen("bottom_row_run", marker_on_the_way, "the marker on row 742", 20)
    if abs(seen[0][1] - BOTTOM_ROW) > 0.5:
        e2e.fail("the marker's centre is at row %.1f, the particle runs along %d (%s)" %
                 (seen[0][1], BOTTOM_ROW, run.path))
    box = app.wait_window("Clear!", 20)
    if e2e.windows("^遊び方$"):
        e2e.fail("the how-to page came up again on the second start")
    cleared = app.wait_screen("bottom_row_cleared", lambda s: True)
    trail = matching(cleared, field_box(app, 40, BOTTOM_ROW, 860, BOTTOM_ROW + 1),
                     lambda p: p != WHITE)
    if len(trail) < 400:
        e2e.fail("only %d pixels of the trail on row %d are visible (%s)" %
                 (len(trail), BOTTOM_ROW, cleared.path))
    app.answer(box, "Escape")
    app.quit()


def flow_marker(h):
    how_to_seen(h)
    app = h.start("--course")
    app.wait_title("01 はじめての飛行 - Zeph")
    before = app.wait_screen("before_run", lambda s: marker_centre(app, s) is not None)
    cx, cy = marker_centre(app, before)
    if abs(cx - FIRST_START) > 0.5 or abs(cy - FIRST_ROW) > 0.5:
        e2e.fail("before the run the marker is at (%.1f, %.1f), the start point is (%d, %d)" %
                 (cx, cy, FIRST_START, FIRST_ROW))
    app.key("F5")
    positions = []

    def moved(s):
        centre = marker_centre(app, s, (0, FIRST_ROW - 20, 800, FIRST_ROW + 20))
        if centre is None or centre[0] < FIRST_START + 20:
            return False
        if not positions or centre[0] > positions[-1][0] + 30:
            positions.append(centre)
        return len(positions) >= 2

    shot = app.wait_screen("run", moved, "the marker moving right along row 380", 20)
    for x, y in positions:
        if abs(y - FIRST_ROW) > 0.5:
            e2e.fail("the marker at (%.1f, %.1f) is off the particle's row %d" % (x, y, FIRST_ROW))
    # The particle's own trail reaches into the marker: the particle is under it.
    x, _ = positions[-1]
    trail = [p for p in matching(shot, field_box(app, int(x) - 30, FIRST_ROW, int(x) - 6,
                                                 FIRST_ROW + 1), lambda p: p != WHITE)]
    if len(trail) < 3:
        e2e.fail("no trail left of the marker at %.1f (%s)" % (x, shot.path))

    def halfway(s):
        centre = marker_centre(app, s, (0, FIRST_ROW - 20, 800, FIRST_ROW + 20))
        return centre is not None and centre[0] > 450

    later = app.wait_screen("run_halfway", halfway, "the marker halfway to the goal", 20)
    later.save(os.path.join(h.artifacts, "run.png"), e2e.geometry(app.main))
    box = app.wait_window("Clear!", 20)
    app.answer(box, "Escape")
    app.quit()


def medal_pixels(shot, box):
    """Pixels of each medal colour within a screen box."""
    return {name: len(matching(shot, box, lambda p, c=colour: p == c))
            for name, colour in (("gold", GOLD), ("silver", SILVER), ("bronze", BRONZE))}


def flow_clear(h):
    app = h.start("--course")
    app.wait_title("01 はじめての飛行 - Zeph")
    e2e.close_how_to(app)
    app.key("F5")
    box = app.wait_window("Clear!", 40)
    # F5 alone takes 7.28 s against the par of 5.36 s: more than 1.25 times the par, bronze.
    dialog = e2e.geometry(box)
    shot = app.wait_screen("clear", lambda s: medal_pixels(s, dialog)["bronze"] > 50,
                           "the bronze medal in the Clear dialog")
    shot.save(os.path.join(h.artifacts, "clear.png"), e2e.geometry(app.main))
    medals = medal_pixels(shot, dialog)
    if medals["gold"] or medals["silver"]:
        e2e.fail("the Clear dialog shows more than the bronze medal: %r (%s)" % (medals,
                                                                                  shot.path))
    app.answer(box, "Return")
    app.wait_title("02 ひとつのキー - Zeph")
    listed = h.cli_run_command("runs", course_level(h, "01-first-flight"))
    if len(listed.splitlines()) != 1 or not listed.startswith("7.278"):
        e2e.fail("zeph-cli runs lists for level 01:\n%s" % listed)

    # コース > レベル一覧 by the keyboard: Alt+C opens the menu, L its first item.
    app.key("alt+c")
    e2e.xdotool("key", "l")
    window = app.wait_window("レベル一覧")
    listing = e2e.geometry(window)
    shot = app.wait_screen("level_list", lambda s: medal_pixels(s, listing)["bronze"] > 20,
                           "01's bronze medal in the level list")
    shot.save(os.path.join(h.artifacts, "level_list.png"), listing)
    medals = medal_pixels(shot, listing)
    if medals["gold"] or medals["silver"]:
        e2e.fail("the level list shows medals not won: %r (%s)" % (medals, shot.path))
    app.focus_window(window)
    e2e.xdotool("key", "Home")
    e2e.xdotool("key", "Return")
    app.wait_closed(window, "the level list")
    app.wait_title("01 はじめての飛行 - Zeph")
    app.quit()


def reason_width(shot, box):
    """The width of the ink of the dialog's second line of text (its reason), in pixels."""
    x0, y0, w, hh = box
    bg = shot.pixel(x0 + 2, y0 + hh // 2)

    def ink(p):
        return e2e.differs(p, bg) > 200

    rows = [any(ink(shot.pixel(x, y)) for x in range(x0 + 4, x0 + w - 4))
            for y in range(y0 + 2, y0 + hh - 2)]
    lines = e2e.runs(rows, 2)
    if len(lines) < 3:
        e2e.fail("the dialog shows %d lines of ink, expected a heading, a reason and buttons (%s)"
                 % (len(lines), shot.path))
    top, bottom = lines[1]
    columns = [x for x in range(x0 + 4, x0 + w - 4)
               if any(ink(shot.pixel(x, y0 + 2 + r)) for r in range(top, bottom + 1))]
    return columns[-1] - columns[0] + 1


def game_over(h, name, level, shot_name):
    path = h.import_level(name, level)
    app = h.start("--course", path, "--replay", empty_keys(h))
    box = app.wait_window("Game Over", 20)
    if e2e.windows("^Clear!$"):
        e2e.fail("a Clear dialog came up for %s" % name)
    dialog = e2e.geometry(box)
    shot = app.wait_screen(shot_name, lambda s: True)
    return app, box, dialog, shot, path


def flow_game_over(h):
    how_to_seen(h)
    # The reasons' widths: 赤い電荷に触れました is 10 full-width characters,
    # フィールドの外に出ました 12.
    app, box, dialog, red, red_path = game_over(h, "red_charge", RED_LEVEL, "game_over")
    red.save(os.path.join(h.artifacts, "game_over.png"), e2e.geometry(app.main))
    red_width = reason_width(red, dialog)
    # Closed, the window is back to the player's runs: F5 runs the level, and that run is kept.
    app.answer(box, "Escape")
    if os.path.exists(h.runs_store()) and os.listdir(h.runs_store()):
        e2e.fail("the replayed run was kept: %r" % os.listdir(h.runs_store()))
    app.key("F5")
    box = app.wait_window("Game Over", 20)
    again = app.wait_screen("game_over_played", lambda s: True)
    if reason_width(again, e2e.geometry(box)) != red_width:
        e2e.fail("the played run's reason differs from the replay's (%s)" % again.path)
    app.answer(box, "Escape")
    app.quit()
    store = h.runs_store()
    folders = os.listdir(store) if os.path.isdir(store) else []
    if len(folders) != 1 or not os.path.exists(os.path.join(h.runs_store(), folders[0],
                                                            "last.keys")):
        e2e.fail("the player's run is not kept: %r" % folders)

    app, box, dialog, left, _ = game_over(h, "left_field", LEFT_LEVEL, "left_field")
    left_width = reason_width(left, dialog)
    app.answer(box, "Escape")
    app.quit()
    ratio = red_width / left_width
    if not 0.75 < ratio < 0.9:
        e2e.fail("the reasons are %d and %d pixels wide (%s, %s): not 10 and 12 characters" %
                 (red_width, left_width, red.path, left.path))


def grey(lo, hi):
    return lambda p: p[0] == p[1] == p[2] and lo <= p[0] <= hi


def ghost_parts(app, shot):
    """(marker centre, pixels of the best path ahead of the marker, pixels of the hollow ghost
    marker behind it) on level 01's row; the marker is None while not between the start and the
    goal."""
    centre = marker_centre(app, shot, (0, FIRST_ROW - 20, 780, FIRST_ROW + 20))
    if centre is None:
        return None, [], []
    cx = int(centre[0])
    # The best path: light grey (#A0A0A0 at 60 % on white, a 1.5 px pen) along the row, beyond
    # the marker's velocity line (at most 30 px).
    ahead = []
    if cx + 36 < 770:
        ahead = matching(shot, field_box(app, cx + 36, FIRST_ROW - 1, 770, FIRST_ROW + 2),
                         grey(150, 240))
    # The ghost: a grey ring of radius 5, whose top and bottom are off the row of the path.
    behind = []
    if cx - 8 > FIRST_START:
        rings = [field_box(app, FIRST_START, FIRST_ROW - 6, cx - 8, FIRST_ROW - 3),
                 field_box(app, FIRST_START, FIRST_ROW + 4, cx - 8, FIRST_ROW + 7)]
        behind = [p for b in rings for p in matching(shot, b, grey(60, 200))]
    return centre, ahead, behind


def flow_ghost(h):
    app = h.start("--course")
    app.wait_title("01 はじめての飛行 - Zeph")
    e2e.close_how_to(app)
    # The first run: no clear yet, no ghost.
    app.key("F5")
    first = []

    def halfway(s):
        first[:] = ghost_parts(app, s)
        return first[0] is not None and first[0][0] > 350

    shot = app.wait_screen("first_run", halfway, "the first run halfway")
    if first[1] or first[2]:
        e2e.fail("a ghost before any clear: %d path and %d ring pixels (%s)" %
                 (len(first[1]), len(first[2]), shot.path))
    box = app.wait_window("Clear!", 20)
    app.answer(box, "Escape")  # 閉じる: stay on 01
    # The second run flies faster (right arrow held): the ghost of the first falls behind.
    app.key("F5")
    parts = []
    e2e.xdotool("keydown", "Right")
    try:
        def ghost_seen(s):
            parts[:] = ghost_parts(app, s)
            # Far enough along that the ghost stands clear of the marker.
            return parts[0] is not None and parts[0][0] > 400 and len(parts[1]) > 100 and \
                len(parts[2]) >= 8

        try:
            shot = app.wait_screen("ghost", ghost_seen, "the best path ahead and the ghost behind")
        except e2e.Failure as e:
            e2e.fail("%s (last seen: marker %s, %d path and %d ring pixels)" %
                     (e, parts[0], len(parts[1]), len(parts[2])))
    finally:
        e2e.xdotool("keyup", "Right")
    box = app.wait_window("Clear!", 20)
    app.answer(box, "Escape")
    app.quit()


COAST = (0x8E, 0x24, 0xAA)  # the coast's dots


def teal(p):
    """The hint's faint teal, blended over the white field."""
    return p[1] > p[0] + 25 and p[2] > p[0] + 20 and p[1] < 250


def flow_hint(h):
    import glob
    how_to_seen(h)
    app = h.start("--course", course_level(h, "11-slalom"))
    app.wait_title("11 スラローム - Zeph")
    field = field_box(app, 0, 0, *FIELD)
    before = app.wait_screen("before_hint", lambda s: True)
    if len(matching(before, field, teal)) > 20:
        e2e.fail("teal on the field before the hint (%s)" % before.path)
    # コース > ヒント by the keyboard: Alt+C opens the menu, H the item.
    app.key("alt+c")
    e2e.xdotool("key", "h")
    shot = app.wait_screen("hint", lambda s: len(matching(s, field, teal)) > 300,
                           "the hint's path across the field", 20)
    shot.save(os.path.join(h.artifacts, "hint.png"), e2e.geometry(app.main))
    app.key("F5")
    time.sleep(0.5)
    app.key("Escape")
    app.wait_screen("after_run", lambda s: len(matching(s, field, teal)) < 20,
                    "the hint gone after the run it was for", 20)
    app.quit()
    kept = glob.glob(os.path.join(h.data, "zeph", "runs", "*", "last.keys"))
    if len(kept) != 1:
        e2e.fail("the runs store holds %d last.keys files" % len(kept))
    with open(kept[0]) as f:
        notes = f.read()
    if "# hint\n" not in notes or "# stopped\n" not in notes:
        e2e.fail("the stopped run after the hint is kept as:\n" + notes)
# Pushed right along row 300 by a positive charge behind the start, towards the goal.
VIEWS_LEVEL = e2e.level(start=(200, 300), charges=[(100, 300, 40000, 10)], goal=(800, 300, 30))


def flow_views(h):
    how_to_seen(h)
    path = h.import_level("views", VIEWS_LEVEL)
    app = h.start("--course", path)
    app.wait_title("views - Zeph")
    # Far from the charge, above the start: white paper, tinted under the potential map.
    sky = field_box(app, 300, 40, 500, 140)
    plain = app.wait_screen("views_plain", lambda s: True)
    if matching(plain, sky, lambda p: p != WHITE):
        e2e.fail("the field is not white above the start before any view is on")
    app.key("F3")
    app.wait_screen("views_potential", lambda s: len(matching(s, sky, lambda p: p != WHITE)) > 10000,
                    "the potential map over the field", 20)
    app.key("F3")
    app.wait_screen("views_off", lambda s: not matching(s, sky, lambda p: p != WHITE),
                    "the potential map gone", 20)
    # ゆくえを表示 is on from the first start: the coast's dots right of the start; F7 takes
    # them off.
    ahead = field_box(app, 210, 290, 600, 311)
    shot = app.wait_screen("views_coast", lambda s: len(matching(s, ahead, lambda p: p == COAST)) >= 10,
                           "the coast's dots right of the start", 20)
    shot.save(os.path.join(h.artifacts, "coast.png"), e2e.geometry(app.main))
    app.key("F7")
    app.wait_screen("views_coast_off", lambda s: not matching(s, ahead, lambda p: p == COAST),
                    "the coast's dots gone", 20)
    app.quit()
    with open(os.path.join(h.config, "zeph.ini")) as f:
        profile = f.read()
    if "PotentialMap=0" not in profile or "Coast=0" not in profile:
        e2e.fail("the profile does not keep the views as left:\n" + profile)

    classic = h.start(path)
    classic.wait_title("views - Zeph")
    before = classic.wait_screen("classic_before", lambda s: True)
    classic.key("F2", "F3", "F4", "F7")
    after = classic.wait_screen("classic_after", lambda s: True)
    box = e2e.geometry(classic.main)
    if box_bytes(before, box) != box_bytes(after, box):
        e2e.fail("the classic window's screen changed under F2, F3, F4 and F7")
    classic.quit()


def flow_kept(h):
    app = h.start("--course")
    app.wait_title("01 はじめての飛行 - Zeph")
    e2e.close_how_to(app)
    app.key("F5")
    app.wait_window("Clear!", 40)
    app.proc.terminate()
    app.wait_exit()
    listed = h.cli_run_command("runs", course_level(h, "01-first-flight"))
    if len(listed.splitlines()) != 1 or not listed.startswith("7.278"):
        e2e.fail("with the Clear dialog up at the end, zeph-cli runs lists:\n%s" % listed)


def flow_watched(h):
    how_to_seen(h)
    last = course_level(h, "20-finale")
    app = h.start("--course", last, "--replay", last + ".keys")
    app.wait_title("20 フィナーレ - Zeph")
    box = app.wait_window("Clear!", 60)
    # Enter: there is no 次へ after a watched run; もう一度 starts a run of the player's.
    app.answer(box, "Return")
    app.expect_no_window("コース完走", 2)
    app.wait_title("20 フィナーレ - Zeph")
    app.quit()


FLOWS = {
    "kept": flow_kept,
    "watched": flow_watched,
    "start": flow_start,
    "marker": flow_marker,
    "clear": flow_clear,
    "game_over": flow_game_over,
    "ghost": flow_ghost,
    "views": flow_views,
    "hint": flow_hint,
}


def flow(h):
    FLOWS[h.options["--flow"]](h)


if __name__ == "__main__":
    e2e.main(flow, extra_options=("--flow",))
