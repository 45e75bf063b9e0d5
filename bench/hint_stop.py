#!/usr/bin/python3
"""How soon the player's window lets go of a hint's search, in the real program under Xvfb.

close   a hint asked on a level no plan clears (its goal inside a red charge: the search would
        run its whole 5 s budget), then ファイル > ｱﾌﾟﾘｹｰｼｮﾝの終了 one second later: the seconds from
        that key to the end of the process.
row     a course of five levels without forgiving plans beside them: ヒント and at once
        コース > 次のレベル on the first four, then ヒント on the fifth; the seconds from that last
        ヒント to its path on the screen, against the same hint asked alone on a fresh start.

    python3 bench/hint_stop.py --zeph build-rel/app/zeph --cli build-rel/cli/zeph-cli \\
        --artifacts /tmp/hint_stop [--rounds 5]
"""

import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import zeph_e2e as e2e  # noqa: E402
import player_window_test as pw  # noqa: E402

# The goal inside a red charge: no plan clears.
HOPELESS = e2e.level(start=(100, 375), start_v=(200, 0), goal=(300, 375, 20),
                     charges=[(300, 375, -100000, 60)])
# The course levels of the row: four whose search takes its whole budget or most of it, then one
# that a search clears in about a second.
ROW = ["08-long-way-round", "11-slalom", "20-finale", "10-pinhole", "14-corridor"]


def hint_path(app, name, timeout):
    field = pw.field_box(app, 0, 0, *pw.FIELD)
    return app.wait_screen(name, lambda s: len(pw.matching(s, field, pw.teal)) > 300,
                           "the hint's path", timeout)


def ask_hint(app):
    app.key("alt+c")
    e2e.xdotool("key", "h")


def close_during_search(h):
    pw.how_to_seen(h)
    level = h.import_level("hopeless", HOPELESS)
    app = h.start("--course", level)
    app.wait_title("hopeless - Zeph")
    ask_hint(app)
    time.sleep(1)
    app.key("alt+f")
    asked = time.monotonic()
    e2e.xdotool("key", "x")
    rc = app.wait_exit(30)
    seconds = time.monotonic() - asked
    if rc != 0:
        e2e.fail("zeph exited with %d" % rc)
    return seconds


def course_copy(h):
    """The program beside a course of the ROW levels, their par runs kept, no forgiving plans."""
    root = h.path("course")
    if os.path.isdir(root):
        return os.path.join(root, "bin", "zeph")
    built = os.path.join(os.path.dirname(os.path.dirname(h.zeph)), "levels")
    os.makedirs(os.path.join(root, "bin"))
    os.makedirs(os.path.join(root, "levels"))
    shutil.copy2(h.zeph, os.path.join(root, "bin", "zeph"))
    for name in ROW:
        for suffix in ("", ".keys"):
            shutil.copy2(os.path.join(built, name + suffix),
                         os.path.join(root, "levels", name + suffix))
    with open(os.path.join(root, "levels", "course.txt"), "w") as f:
        f.write("".join(name + "\n" for name in ROW))
    return os.path.join(root, "bin", "zeph")


def hint_in_a_row(h, row):
    pw.how_to_seen(h)
    program = course_copy(h)
    original, h.zeph = h.zeph, program
    try:
        last = ROW[-1]
        if row:
            app = h.start("--course", os.path.join(os.path.dirname(os.path.dirname(program)),
                                                   "levels", ROW[0]))
            for name, following in zip(ROW, ROW[1:]):
                app.wait_title(name + " - Zeph")
                ask_hint(app)
                app.key("alt+c")
                e2e.xdotool("key", "n")
            app.wait_title(last + " - Zeph")
        else:
            app = h.start("--course", os.path.join(os.path.dirname(os.path.dirname(program)),
                                                   "levels", last))
            app.wait_title(last + " - Zeph")
        ask_hint(app)
        asked = time.monotonic()
        hint_path(app, "row" if row else "alone", 60)
        seconds = time.monotonic() - asked
        app.quit(quiet=False)
        return seconds
    finally:
        h.zeph = original


def flow(h):
    rounds = int(h.options["--rounds"])
    close = [close_during_search(h) for _ in range(rounds)]
    alone = [hint_in_a_row(h, False) for _ in range(rounds)]
    row = [hint_in_a_row(h, True) for _ in range(rounds)]
    for name, values in (("close during a search, key to exit", close),
                         ("hint on %s alone" % ROW[-1], alone),
                         ("hint on %s after four in a row" % ROW[-1], row)):
        print("%-45s min %.2f  median %.2f  max %.2f s" %
              (name, min(values), statistics.median(values), max(values)))


if __name__ == "__main__":
    e2e.main(flow, optional_options=(("--rounds", "5"),))
