#!/usr/bin/python3
"""The player's window's hold on the run, in the real program, one flow per run (--flow NAME):

enter      level 01 cleared with the right arrow held from before F5 through the Clear dialog,
           the other arrows tapped in it: Enter still opens level 02. The dialog stands clear of
           the particle's last position.
f5         F5 in a Game Over dialog starts a run at once. An arrow held through that F5 thrusts
           from the first tick: the kept key file has its press at tick 1, and zeph-cli replays
           it to the same end. An arrow released while the dialog was up gives no thrust.
pause      P holds a run: the field's status band stays the same for 2 s and the process uses
           next to no CPU meanwhile; '.' steps one tick (the band changes once); P again runs it
           to its Clear, and the run is kept with the "# assisted" note.
slow       a replayed run at ×1/2 takes about twice the wall time of the same run at ×1, and
           ends in the same Clear dialog, pixel for pixel. The strip says 再生中 and the
           replay's key caps stand in the field's corner.
english    the new parts in English (--lang en): the paused strip, ×1/2 and the replay's caps.

Field positions are in field pixels from the view's top left corner (the field is not scaled on
this screen)."""

import glob
import os
import time

import zeph_e2e as e2e
from zeph_e2e import WHITE

FIELD = (1000, 750)
ORANGE = (0xFF, 0x8C, 0x00)  # the marker's fill, and a lit key cap
# The field's status band: the status line's row at the top of the field.
STATUS_BAND = (0, 0, 400, 20)
# The replay's key caps, in the field's bottom left corner.
KEY_CAPS = (0, 700, 70, 50)

# Pulled into a red charge (touched at tick 36), and out at the left edge.
RED_LEVEL = e2e.level(start=(100, 300), start_v=(100, 0), charges=[(300, 300, -5000, 18)])
# Straight along row 600 into a goal, no key needed: 3.5 s or so.
STRAIGHT_LEVEL = e2e.level(start=(100, 600), start_v=(200, 0), goal=(800, 600, 25))


def course_level(h, name):
    return os.path.join(os.path.dirname(os.path.dirname(h.zeph)), "levels", name)


def how_to_seen(h):
    with open(os.path.join(h.config, "zeph.ini"), "w") as f:
        f.write("[Player]\nHowToShown=1\n")


def empty_keys(h):
    path = h.path("no_keys.keys")
    with open(path, "w"):
        pass
    return path


def box_bytes(shot, box):
    x0, y0, w, hh = box
    return b"".join(shot.data[(y * shot.width + x0) * 3:(y * shot.width + x0 + w) * 3]
                    for y in range(y0, y0 + hh))


def field_box(app, left, top, width, height):
    x, y = app.screen(left, top)
    return (x, y, width, height)


def count(shot, box, colour):
    x0, y0, w, hh = box
    n = 0
    for y in range(y0, y0 + hh):
        row = shot.data[(y * shot.width + x0) * 3:(y * shot.width + x0 + w) * 3]
        n += sum(1 for i in range(0, len(row) - 2, 3)
                 if (row[i], row[i + 1], row[i + 2]) == colour)
    return n


def inside(point, box):
    x, y = point
    bx, by, bw, bh = box
    return bx <= x < bx + bw and by <= y < by + bh


def last_keys(h):
    kept = glob.glob(os.path.join(h.runs_store(), "*", "last.keys"))
    if len(kept) != 1:
        e2e.fail("the runs store holds %d last.keys files" % len(kept))
    with open(kept[0]) as f:
        return kept[0], f.read()


def cpu_seconds(pid):
    """The user and system CPU time the process has used so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def flow_enter(h):
    how_to_seen(h)
    app = h.start("--course")
    app.wait_title("01 はじめての飛行 - Zeph")
    app.focus()
    e2e.xdotool("keydown", "Right")
    try:
        e2e.xdotool("key", "F5")
        box = app.wait_window("Clear!", 40)
        dialog = e2e.geometry(box)
        shot = h.shot("clear_beside_the_end")
        shot.save(os.path.join(h.artifacts, "clear_placed.png"))
        # The particle's last position: the goal of level 01, on row 380 near column 820.
        end = app.screen(820, 380)
        if inside(end, dialog):
            e2e.fail("the Clear dialog %r covers the end of the run at %r" % (dialog, end))
        app.focus_window(box)
        for key in ("Left", "Down", "Up", "Left", "Down"):
            e2e.xdotool("key", key)
        e2e.xdotool("key", "Return")
    finally:
        e2e.xdotool("keyup", "Right")
    app.wait_closed(box, "the Clear dialog")
    app.wait_title("02 ひとつのキー - Zeph")
    app.quit()


def game_over_dialog(app):
    box = app.wait_window("Game Over", 20)
    app.focus_window(box)
    return box


def flow_f5(h):
    how_to_seen(h)
    path = h.import_level("red_charge", RED_LEVEL)
    app = h.start("--course", path)
    app.wait_title("red_charge - Zeph")
    app.key("F5")
    box = game_over_dialog(app)
    h.shot("game_over_placed").save(os.path.join(h.artifacts, "game_over_placed.png"))
    # F5 in the dialog: it closes and the next run is under way at once, to its own Game Over.
    e2e.xdotool("key", "F5")
    app.wait_closed(box, "the Game Over dialog")
    box = game_over_dialog(app)
    _, plain = last_keys(h)
    if "\n1 " in "\n" + plain:
        e2e.fail("a keyless run kept key events:\n" + plain)

    # Up held through F5: pressed at the first tick, and the kept run replays to the same end.
    e2e.xdotool("keydown", "Up")
    try:
        e2e.xdotool("key", "F5")
        app.wait_closed(box, "the Game Over dialog")
        app.focus()
        time.sleep(0.5)
    finally:
        e2e.xdotool("keyup", "Up")
    box = game_over_dialog(app)
    kept, held = last_keys(h)
    events = [line for line in held.splitlines() if line and not line.startswith("#")]
    if not events or events[0] != "1 up down":
        e2e.fail("the arrow held through F5 is not pressed at the first tick:\n" + held)
    if len(events) < 2 or not events[1].endswith(" up up"):
        e2e.fail("the arrow's release during the run is not kept:\n" + held)
    record = h.path("replayed.keys")
    h.cli_run(path, "--keys", kept, "--record", record)
    with open(record) as f:
        replayed = f.read()

    def ends(text):
        return [line for line in text.splitlines()
                if line.startswith(("# result ", "# time ", "# ticks "))]

    if not ends(held) or ends(replayed) != ends(held):
        e2e.fail("zeph-cli replays the kept run to another end:\n%s\nkept:\n%s" %
                 (replayed, held))

    # Up pressed and let go while the dialog is up: the next run starts without it.
    e2e.xdotool("keydown", "Up")
    e2e.xdotool("keyup", "Up")
    e2e.xdotool("key", "F5")
    app.wait_closed(box, "the Game Over dialog")
    box = game_over_dialog(app)
    _, released = last_keys(h)
    if "up down" in released:
        e2e.fail("an arrow released in the dialog thrusts in the next run:\n" + released)
    app.answer(box, "Escape")
    app.quit()


def flow_pause(h, lang=()):
    how_to_seen(h)
    path = h.import_level("straight", STRAIGHT_LEVEL)
    app = h.start("--course", path, *lang)
    app.wait_title("straight - Zeph")
    app.key("F5")
    time.sleep(0.6)
    e2e.xdotool("key", "p")
    band = field_box(app, *STATUS_BAND)
    field = field_box(app, 0, 0, *FIELD)
    lane = field_box(app, 90, 580, 720, 40)
    first = h.shot("paused")
    before = cpu_seconds(app.proc.pid)
    time.sleep(2.0)
    used = cpu_seconds(app.proc.pid) - before
    second = h.shot("paused_2s_later")
    print("CPU while paused: %.3f s over 2 s" % used)
    main = e2e.geometry(app.main)
    second.save(os.path.join(h.artifacts, "paused%s.png" % ("_en" if lang else "")), main)
    if box_bytes(first, band) != box_bytes(second, band) or \
            box_bytes(first, field) != box_bytes(second, field):
        e2e.fail("the field or its status line moved while paused (%s, %s)" %
                 (first.path, second.path))
    if used > 0.5:
        e2e.fail("the paused process used %.2f s of CPU in 2 s" % used)
    e2e.xdotool("key", "period")
    stepped = app.wait_screen("stepped", lambda s: box_bytes(s, lane) != box_bytes(second, lane),
                              "the particle one tick on", 10)
    time.sleep(0.5)
    still = h.shot("after_the_step")
    if box_bytes(still, field) != box_bytes(stepped, field):
        e2e.fail("the run went on after one step (%s, %s)" % (stepped.path, still.path))
    e2e.xdotool("key", "p")
    box = app.wait_window("Clear!", 20)
    h.shot("assisted_clear").save(os.path.join(h.artifacts, "assisted_clear%s.png" %
                                               ("_en" if lang else "")), e2e.geometry(box))
    app.answer(box, "Escape")
    _, notes = last_keys(h)
    if "# assisted\n" not in notes:
        e2e.fail("the stepped run is kept without the assisted note:\n" + notes)
    app.quit()


def watch_par(h, app, name, lang):
    """コース > パーの走りを見る by the keyboard; the wall seconds until its Clear dialog, and the
    dialog's pixels. A screenshot of the replay on its way is kept as `name`.png."""
    app.key("alt+c")
    e2e.xdotool("key", "w")
    started = time.monotonic()
    caps = field_box(app, *KEY_CAPS)
    shot = app.wait_screen(name, lambda s: count(s, caps, ORANGE) > 30,
                           "the replay's lit key cap in the field's corner", 20)
    shot.save(os.path.join(h.artifacts, "%s%s.png" % (name, "_en" if lang else "")),
              e2e.geometry(app.main))
    box = app.wait_window("Clear!", 40)
    seconds = time.monotonic() - started
    time.sleep(0.3)
    pixels = box_bytes(h.shot(name + "_clear"), e2e.geometry(box))
    app.answer(box, "Escape")
    return seconds, pixels


def flow_slow(h, lang=()):
    how_to_seen(h)
    app = h.start("--course", *lang)
    app.wait_title("01 First flight - Zeph" if lang else "01 はじめての飛行 - Zeph")
    full, full_dialog = watch_par(h, app, "replay_full_speed", lang)
    app.key("2")
    half, half_dialog = watch_par(h, app, "replay_half_speed", lang)
    print("replay wall time: %.2f s at x1, %.2f s at x1/2 (ratio %.2f)" % (full, half,
                                                                          half / full))
    if half < 1.5 * full:
        e2e.fail("the run at ×1/2 took %.2f s, at ×1 %.2f s" % (half, full))
    if half_dialog != full_dialog:
        e2e.fail("the Clear dialog at ×1/2 differs from the one at ×1")
    app.quit()


def flow_english(h):
    flow_pause(h, ("--lang", "en"))
    flow_slow(h, ("--lang", "en"))


FLOWS = {"enter": flow_enter, "f5": flow_f5, "pause": flow_pause, "slow": flow_slow,
         "english": flow_english}

def flow(h):
    FLOWS[h.options["--flow"]](h)


if __name__ == "__main__":
    e2e.main(flow, extra_options=("--flow",))
