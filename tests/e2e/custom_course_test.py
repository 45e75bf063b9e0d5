#!/usr/bin/python3
"""A teacher's course in the real program: a scratch folder of three built levels under new names
(no course.txt: name order), each with an about file, the first with its par run and forgiving
plan, the last with the par run of another level beside it.

`zeph --course FOLDER` opens the first level with its title in the caption and its note beside
the window, in Japanese and with `--lang en` in English; the level list shows the titles;
`zeph --course` alone goes on with that course. The first level's clear within 1.25 times its
par earns more than bronze; 次へ goes through the three to the course-complete page; the last
level's foreign par run is not used (bronze only) and said so once on stderr; ヒント draws the
first level's forgiving plan; コース > コースを開く… opens a folder dialog."""

import ctypes
import os
import shutil
import time

import zeph_e2e as e2e

BRONZE = (0xCD, 0x7F, 0x32)
GOLD = (0xD4, 0xAF, 0x37)
SILVER = (0xA8, 0xA9, 0xAD)

# The levels: new name, the built level copied, Japanese and English titles and notes.
LEVELS = [
    ("a-launch", "01-first-flight", "発射", "Launch",
     "右矢印キーを押し続けるとゴールに速く着きます。", "Hold the right arrow key to reach the goal sooner."),
    ("b-lift", "02-one-key", "持ち上げ", "Lift",
     "途中で上矢印キーを押し続けます。", "Hold the up arrow key halfway."),
    ("c-push", "03-blue-pushes", "押しのけ", "Push away",
     "青い電荷は粒子を押しのけます。", "A blue charge pushes the particle away."),
]

# When the up arrow goes down after F5 on b-lift and c-push, in seconds: 60 and 139 ticks, their
# forgiving plans' times (either clears with the key held a few ticks earlier or later).
UP_AFTER = {"b-lift": 3.0, "c-push": 6.95}


def built_level(h, stem):
    return os.path.join(os.path.dirname(os.path.dirname(h.zeph)), "levels", stem)


def write_course(h):
    folder = h.path("class")
    os.mkdir(folder)
    for name, stem, ja, en, ja_note, en_note in LEVELS:
        path = os.path.join(folder, name)
        shutil.copyfile(built_level(h, stem), path)
        with open(path + ".about", "w", encoding="utf-8") as f:
            f.write("# %s\n[ja]\ntitle = %s\nnote = %s\n\n[en]\ntitle = %s\nnote = %s\n" %
                    (name, ja, ja_note, en, en_note))
    first = os.path.join(folder, LEVELS[0][0])
    for suffix in (".keys", ".easy.keys"):
        shutil.copyfile(built_level(h, LEVELS[0][1]) + suffix, first + suffix)
    # Level 01's par run beside level 03's copy: its "# level" note names another level.
    shutil.copyfile(built_level(h, LEVELS[0][1]) + ".keys",
                    os.path.join(folder, LEVELS[2][0]) + ".keys")
    return folder


def medal_pixels(shot, box):
    return {name: len([1 for y in range(box[1], box[1] + box[3])
                       for x in range(box[0], box[0] + box[2]) if shot.pixel(x, y) == colour])
            for name, colour in (("gold", GOLD), ("silver", SILVER), ("bronze", BRONZE))}


def teal_pixels(shot, box):
    """Pixels of the hint's faint teal, blended over the white field."""
    return sum(1 for y in range(box[1], box[1] + box[3], 2) for x in range(box[0], box[0] + box[2])
               if (lambda p: p[1] > p[0] + 25 and p[2] > p[0] + 20 and p[1] < 250)(shot.pixel(x, y)))


def save(h, shot, name, box=None):
    shot.save(os.path.join(h.artifacts, name + ".png"), box)


def window_shot(h, app, name, window):
    """A screenshot once `window` is painted: most of a row near its bottom edge is in the colour
    of the main window's status bar, the background of every window of the palette. Keeps the
    window's box as NAME.png."""
    box = e2e.geometry(window)
    x, y, w, height = e2e.geometry(app.main)

    def painted(shot):
        background = shot.pixel(x + 4, y + height - 3)
        row = box[1] + box[3] - 3
        same = sum(1 for c in range(box[0], box[0] + box[2]) if shot.pixel(c, row) == background)
        return same * 3 > box[2]

    shot = app.wait_screen(name, painted, "the window %s painted" % name)
    save(h, shot, name, box)
    return shot


def whole(app, *windows):
    """The box around the main window and the windows given."""
    boxes = [e2e.geometry(app.main)] + [e2e.geometry(w) for w in windows]
    left = min(b[0] for b in boxes)
    top = min(b[1] for b in boxes)
    right = max(b[0] + b[2] for b in boxes)
    bottom = max(b[1] + b[3] for b in boxes)
    return (left, top, right - left, bottom - top)


def key_repeat_off():
    """No repeats of a held key on this flow's own X server: a held arrow key's repeats would
    move the Clear dialog's focus off 次へ when the dialog comes up."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        e2e.fail("cannot open the display to turn key repeats off")
    x11.XAutoRepeatOff(display)
    x11.XCloseDisplay(display)


def clear(app, key, after):
    """F5 and `key` held from `after` seconds on until the Clear dialog; the dialog."""
    app.key("F5")
    if after:
        time.sleep(after)
    e2e.xdotool("keydown", key)
    try:
        return app.wait_window("Clear!", 40)
    finally:
        e2e.xdotool("keyup", key)


def open_course_dialog(h, app, caption, shot_name):
    app.key("alt+c")
    e2e.xdotool("key", "o")
    window = app.wait_window(caption)
    window_shot(h, app, shot_name, window)
    app.focus_window(window)
    e2e.xdotool("key", "Escape")
    app.wait_closed(window, "the folder dialog")
    app.focus()


def flow(h):
    key_repeat_off()
    folder = write_course(h)
    with open(os.path.join(h.config, "zeph.ini"), "w") as f:
        f.write("[Player]\nHowToShown=1\n")

    # English first: the caption, the note panel and the level list in English.
    app = h.start("--lang", "en", "--course", folder)
    app.wait_title("Launch - Zeph")
    note = app.wait_window("About the Level")
    shot = window_shot(h, app, "note_en", note)
    save(h, shot, "strip_and_note_en", whole(app, note))
    app.key("alt+c")
    e2e.xdotool("key", "l")
    listing = app.wait_window("Levels")
    window_shot(h, app, "level_list_en", listing)
    app.focus_window(listing)
    e2e.xdotool("key", "Escape")
    app.wait_closed(listing, "the level list")
    app.quit()

    # Japanese, from the course played last.
    app = h.start("--course")
    app.wait_title("発射 - Zeph")
    note = app.wait_window("レベルの説明")
    shot = window_shot(h, app, "note_ja", note)
    save(h, shot, "strip_and_note_ja", whole(app, note))
    app.key("alt+c")
    e2e.xdotool("key", "l")
    listing = app.wait_window("レベル一覧")
    window_shot(h, app, "level_list_ja", listing)
    app.focus_window(listing)
    e2e.xdotool("key", "Escape")
    app.wait_closed(listing, "the level list")
    # The note closed stays closed.
    app.focus_window(note)
    e2e.xdotool("key", "Escape")
    app.wait_closed(note, "the note panel")
    app.focus()

    # The par run's way (the right arrow from the start) clears within 1.25 times the par.
    box = clear(app, "Right", 0)
    dialog = e2e.geometry(box)
    shot = app.wait_screen("clear_with_par", lambda s: medal_pixels(s, dialog)["gold"] +
                           medal_pixels(s, dialog)["silver"] > 50, "a gold or silver medal")
    save(h, shot, "clear_with_par_ja", dialog)
    app.answer(box, "Return")
    app.wait_title("持ち上げ - Zeph")
    app.answer(clear(app, "Up", UP_AFTER["b-lift"]), "Return")
    app.wait_title("押しのけ - Zeph")
    shot = app.wait_screen("foreign_keys", lambda s: True)
    save(h, shot, "strip_foreign_keys_ja", e2e.geometry(app.main))
    box = clear(app, "Up", UP_AFTER["c-push"])
    dialog = e2e.geometry(box)
    shot = app.wait_screen("clear_without_par", lambda s: medal_pixels(s, dialog)["bronze"] > 50,
                           "the bronze medal")
    medals = medal_pixels(shot, dialog)
    if medals["gold"] or medals["silver"]:
        e2e.fail("another level's par counted: %r (%s)" % (medals, shot.path))
    app.answer(box, "Return")
    done = app.wait_window("コース完走")
    window_shot(h, app, "course_complete_ja", done)
    app.answer(done, "Return")
    app.wait_title("発射 - Zeph")
    app.expect_no_window("レベルの説明")
    open_course_dialog(h, app, "コースを開く", "open_course_ja")
    app.quit(quiet=False)
    with open(app.log_path) as f:
        log = f.read()
    told = "zeph: %s.keys: recorded on another level; not used\n" % os.path.join(folder, "c-push")
    if log != told:
        e2e.fail("stderr of the Japanese start:\n%s\nexpected:\n%s" % (log, told))

    # The course-complete page and the folder dialog in English: 前のレベル from the first is the
    # last.
    app = h.start("--lang", "en", "--course")
    app.wait_title("Launch - Zeph")
    # ヒント on the level with its forgiving plan beside it: the plan's path, at once.
    x, y = app.screen(0, 0)
    field = (x, y, 1000, 750)
    app.key("alt+c")
    e2e.xdotool("key", "h")
    shot = app.wait_screen("hint", lambda s: teal_pixels(s, field) > 300,
                           "the forgiving plan's path", 3)
    save(h, shot, "hint_en", e2e.geometry(app.main))
    app.key("alt+c")
    e2e.xdotool("key", "p")
    app.wait_title("Push away - Zeph")
    app.answer(clear(app, "Up", UP_AFTER["c-push"]), "Return")
    done = app.wait_window("Course complete")
    window_shot(h, app, "course_complete_en", done)
    app.answer(done, "Return")
    app.wait_title("Launch - Zeph")
    open_course_dialog(h, app, "Open Course", "open_course_en")
    app.quit(quiet=False)


if __name__ == "__main__":
    e2e.main(flow)
