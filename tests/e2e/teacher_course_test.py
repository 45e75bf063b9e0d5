#!/usr/bin/python3
"""A teacher's course from nothing but text: three levels written as short JSON in a scratch
folder, each with an about file, made into level files by `zeph-cli import`; `zeph-cli course
build` with a small budget writes course.txt and every level's par run and forgiving plan and
prints its table, and a second build keeps them. `zeph --course FOLDER` then plays the course:
the first level's number and title in the caption and its note beside the window, in Japanese and English;
the right arrow held through F5 clears each level at the par's pace, which earns more than
bronze; 次へ goes through the three to the course-complete page; ヒント draws the forgiving plan
from the level's .easy.keys at once."""

import json
import os
import subprocess

import zeph_e2e as e2e
from custom_course_test import medal_pixels, save, teal_pixels, whole, window_shot

# Stem, the level as short JSON, Japanese and English titles and notes. Each is cleared fastest
# by the right arrow held from the start, so the player's own run can match the par.
LEVELS = [
    ("1-straight", {"particle": {"start_x": 100, "start_y": 375},
                    "goal": {"x": 700, "y": 375, "radius": 40}},
     "まっすぐ", "Straight on", "右矢印キーを押し続けます。", "Hold the right arrow key."),
    ("2-between", {"particle": {"start_x": 100, "start_y": 375},
                   "goal": {"x": 760, "y": 375, "radius": 40},
                   "charges": [{"x": 430, "y": 200, "charge": 800},
                               {"x": 430, "y": 550, "charge": 800}]},
     "あいだを抜ける", "Between two", "二つの青い電荷のあいだを通ります。",
     "Pass between the two blue charges."),
    ("3-past-a-magnet", {"particle": {"start_x": 100, "start_y": 300},
                         "goal": {"x": 760, "y": 300, "radius": 40},
                         "regions": [{"x": 430, "y": 600, "strength": 200, "radius": 80}]},
     "磁石のそば", "Past a magnet", "磁界には入らずに進みます。",
     "Go on without entering the field."),
]


def cli(h, *args):
    r = subprocess.run([h.cli] + list(args), capture_output=True, text=True, timeout=240,
                       env=h.env)
    return r.returncode, r.stdout, r.stderr


def write_course(h):
    folder = h.path("class")
    os.mkdir(folder)
    for stem, level, ja, en, ja_note, en_note in LEVELS:
        source = os.path.join(h.scratch, stem + ".json")
        with open(source, "w") as f:
            json.dump(level, f)
        path = os.path.join(folder, stem)
        status, out, err = cli(h, "import", source, path)
        if status != 0 or err:
            e2e.fail("import %s: status %d, stderr %r" % (stem, status, err))
        with open(path + ".about", "w", encoding="utf-8") as f:
            f.write("[ja]\ntitle = %s\nnote = %s\n[en]\ntitle = %s\nnote = %s\n" %
                    (ja, ja_note, en, en_note))
    return folder


def build_course(h, folder):
    status, out, err = cli(h, "course", "build", folder, "--budget", "3", "--forgiving-budget",
                           "3", "--jobs", "2")
    with open(os.path.join(h.artifacts, "course_build.txt"), "w") as f:
        f.write(out + err)
    if status != 0:
        e2e.fail("course build: status %d\n%s%s" % (status, out, err))
    rows = [line.split() for line in out.splitlines()]
    for stem, *_ in LEVELS:
        row = next((r for r in rows if r and r[0] == stem), None)
        if row is None or row[1] != "yes":
            e2e.fail("course build's table has no cleared row for %s:\n%s" % (stem, out))
        for suffix in (".keys", ".easy.keys"):
            if not os.path.isfile(os.path.join(folder, stem + suffix)):
                e2e.fail("course build wrote no %s%s" % (stem, suffix))
    with open(os.path.join(folder, "course.txt")) as f:
        listed = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    if listed != [stem for stem, *_ in LEVELS]:
        e2e.fail("course.txt lists %r" % listed)
    status, again, err = cli(h, "course", "check", folder)
    if status != 0:
        e2e.fail("course check after the build: status %d\n%s%s" % (status, again, err))
    return out


def clear_holding_right(app):
    """The right arrow down before F5 and held until the Clear dialog; the dialog."""
    app.focus()
    e2e.xdotool("keydown", "Right")
    try:
        app.key("F5")
        return app.wait_window("Clear!", 40)
    finally:
        e2e.xdotool("keyup", "Right")


def flow(h):
    folder = write_course(h)
    table = build_course(h, folder)
    print(table)
    with open(os.path.join(h.config, "zeph.ini"), "w") as f:
        f.write("[Player]\nHowToShown=1\n")

    app = h.start("--course", folder)
    app.wait_title("1 まっすぐ - Zeph")
    note = app.wait_window("レベルの説明")
    shot = window_shot(h, app, "note_ja", note)
    save(h, shot, "start_ja", whole(app, note))
    app.focus_window(note)
    e2e.xdotool("key", "Escape")
    app.wait_closed(note, "the note panel")
    for number, (stem, level, ja, *_rest) in enumerate(LEVELS):
        box = clear_holding_right(app)
        dialog = e2e.geometry(box)
        shot = app.wait_screen("clear_%s" % stem, lambda s: medal_pixels(s, dialog)["gold"] > 50,
                               "a par or gold medal on %s" % stem)
        if medal_pixels(shot, dialog)["bronze"]:
            e2e.fail("a bronze medal beside the par's pace on %s (%s)" % (stem, shot.path))
        save(h, shot, "clear_%s_ja" % stem, dialog)
        app.answer(box, "Return")
        if number + 1 < len(LEVELS):
            app.wait_title("%d %s - Zeph" % (number + 2, LEVELS[number + 1][2]))
    done = app.wait_window("コース完走")
    window_shot(h, app, "course_complete_ja", done)
    app.answer(done, "Return")
    app.wait_title("1 まっすぐ - Zeph")
    app.quit()

    app = h.start("--lang", "en", "--course", folder)
    app.wait_title("1 Straight on - Zeph")
    x, y = app.screen(0, 0)
    app.key("alt+c")
    e2e.xdotool("key", "h")
    shot = app.wait_screen("hint", lambda s: teal_pixels(s, (x, y, 1000, 750)) > 200,
                           "the forgiving plan's path", 3)
    save(h, shot, "hint_en", e2e.geometry(app.main))
    app.quit()


if __name__ == "__main__":
    e2e.main(flow)
