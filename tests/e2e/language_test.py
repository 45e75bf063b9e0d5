#!/usr/bin/python3
"""The interface's language in the real program, one flow per run (--flow NAME):

classic  with no option and an empty profile the classic window is the Japanese one, the same
         pixels as `--lang ja`; `--lang en` changes the menu bar and leaves the field as it is;
         the profile's Language=en holds for a start without the option and `--lang ja`
         overrides it; no start of the classic window writes a language into the profile.
clear    the classic window's Clear box in English and in Japanese: the same box with the
         information icon, different texts.
switch   ﾍﾙﾌﾟ > English / 日本語 in the player's window retranslates the menu bar at once, the
         how-to page and the level list open in English, the choice is kept in the profile and
         holds for the next start; switching back gives the Japanese menu bar pixel for pixel.
"""

import os

import zeph_e2e as e2e

# A level with something on the field: a charge, a region, a goal.
FIELD_LEVEL = e2e.level(start=(100, 300), charges=[(500, 300, 3000, 20)],
                        regions=[(300, 500, 5000, 60, e2e.region_color(5000))],
                        goal=(800, 300, 25))
# Straight into the goal in about a second.
CLEAR_LEVEL = e2e.level(start=(100, 300), start_v=(300, 0), goal=(400, 300, 20))

HELP_LANGUAGE_ITEM = 1  # after 遊び方(&P)
HELP_HOW_TO_ITEM = 0


def profile_path(h):
    return os.path.join(h.config, "zeph.ini")


def profile_text(h):
    path = profile_path(h)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return f.read()


def crop(shot, box):
    """The RGB bytes of a screen box (x, y, width, height), row by row."""
    x, y, w, hh = box
    return b"".join(shot.data[((y + r) * shot.width + x) * 3:((y + r) * shot.width + x + w) * 3]
                    for r in range(hh))


def menu_bar_box(app):
    x, y, w, _ = e2e.geometry(app.main)
    return (x, y, w, app.origin[1] - y)


# The field's rows compared: both windows show more of it, whatever the height of their bars.
FIELD_ROWS = 600


class Window:
    """A screenshot of one start's main window: the whole of it, its menu bar and its field's
    first FIELD_ROWS rows."""

    def __init__(self, h, app, name):
        app.focus()
        self.shot = app.wait_screen(name, lambda s: True)
        self.whole = crop(self.shot, e2e.geometry(app.main))
        self.bar = crop(self.shot, menu_bar_box(app))
        self.field = crop(self.shot, (app.origin[0], app.origin[1], 1000, FIELD_ROWS))
        self.shot.save(os.path.join(h.artifacts, name + ".png"), e2e.geometry(app.main))


def classic_window(h, name, *args):
    level = h.path("field")
    app = h.start(*args, level)
    app.wait_title("field - Zeph")
    window = Window(h, app, name)
    app.quit()
    return window


def flow_classic(h):
    h.import_level("field", FIELD_LEVEL)
    if profile_text(h) is not None:
        e2e.fail("the flow does not start from an empty profile")
    plain = classic_window(h, "no_option")
    japanese = classic_window(h, "lang_ja", "--lang", "ja")
    if japanese.whole != plain.whole:
        e2e.fail("the window with --lang ja differs from the one with no option (%s, %s)" %
                 (plain.shot.path, japanese.shot.path))
    english = classic_window(h, "lang_en", "--lang", "en")
    if english.bar == plain.bar:
        e2e.fail("the menu bar with --lang en is the Japanese one (%s)" % english.shot.path)
    if english.field != plain.field:
        e2e.fail("the field with --lang en differs from the Japanese one (%s, %s)" %
                 (plain.shot.path, english.shot.path))
    if "Language" in (profile_text(h) or ""):
        e2e.fail("a start with --lang wrote a language into the profile: %r" % profile_text(h))

    with open(profile_path(h), "a") as f:
        f.write("[Settings]\nLanguage=en\n")
    chosen = classic_window(h, "profile_en")
    if chosen.bar != english.bar:
        e2e.fail("with Language=en in the profile the menu bar is not the English one (%s)" %
                 chosen.shot.path)
    overridden = classic_window(h, "profile_en_lang_ja", "--lang", "ja")
    if overridden.whole != plain.whole:
        e2e.fail("--lang ja over the profile's English is not the Japanese window (%s)" %
                 overridden.shot.path)
    if not (profile_text(h) or "").endswith("[Settings]\nLanguage=en\n"):
        e2e.fail("the classic window changed the profile's language: %r" % profile_text(h))


def clear_box(h, lang):
    app = h.start("--lang", lang, h.path("clear"))
    app.wait_title("clear - Zeph")
    app.key("F5")
    box = app.message_box(20)
    shot = app.wait_box_icon("clear_box_" + lang, box, "information")
    geometry = e2e.geometry(box)
    shot.save(os.path.join(h.artifacts, "clear_box_%s.png" % lang), geometry)
    pixels = crop(shot, geometry)
    app.answer(box, "Return")
    app.quit()
    return geometry, pixels


def flow_clear(h):
    h.import_level("clear", CLEAR_LEVEL)
    english_box, english = clear_box(h, "en")
    japanese_box, japanese = clear_box(h, "ja")
    if english_box[2:] == japanese_box[2:] and english == japanese:
        e2e.fail("the Clear box reads the same in English and in Japanese")


def flow_switch(h):
    app = h.start("--course")
    app.wait_title("01 はじめての飛行 - Zeph")
    e2e.close_how_to(app)
    japanese = Window(h, app, "japanese")
    help_menu = app.menu_count - 1

    app.choose(help_menu, HELP_LANGUAGE_ITEM)
    app.focus()
    app.wait_screen("switched", lambda s: crop(s, menu_bar_box(app)) != japanese.bar,
                    "the menu bar in English")
    english = Window(h, app, "english")
    if english.field != japanese.field:
        e2e.fail("switching the language changed the field (%s, %s)" %
                 (japanese.shot.path, english.shot.path))
    if "Language=en" not in (profile_text(h) or ""):
        e2e.fail("the profile does not keep the English: %r" % profile_text(h))
    app.titles = None  # the titles stand elsewhere now

    app.choose(help_menu, HELP_HOW_TO_ITEM)
    panel = app.wait_window("How to Play")
    shot = app.wait_screen("how_to_english", lambda s: True)
    shot.save(os.path.join(h.artifacts, "how_to_english.png"), e2e.geometry(panel))
    app.focus_window(panel)
    e2e.xdotool("key", "Escape")
    app.wait_closed(panel, "the how-to page")
    app.focus()

    app.key("alt+c")
    e2e.xdotool("key", "l")
    levels = app.wait_window("Levels")
    shot = app.wait_screen("levels_english", lambda s: True)
    shot.save(os.path.join(h.artifacts, "levels_english.png"), e2e.geometry(levels))
    app.focus_window(levels)
    e2e.xdotool("key", "Escape")
    app.wait_closed(levels, "the level list")

    app.choose(help_menu, HELP_LANGUAGE_ITEM)
    app.focus()
    app.wait_screen("switched_back", lambda s: crop(s, menu_bar_box(app)) == japanese.bar,
                    "the Japanese menu bar again, pixel for pixel")
    if "Language=ja" not in (profile_text(h) or ""):
        e2e.fail("the profile does not keep the Japanese: %r" % profile_text(h))
    app.titles = None
    app.choose(help_menu, HELP_LANGUAGE_ITEM)
    app.focus()
    app.wait_screen("switched_again", lambda s: crop(s, menu_bar_box(app)) == english.bar,
                    "the English menu bar again")
    app.titles = None
    app.quit()

    # The next start is in English: the choice is the user's.
    app = h.start("--course")
    app.wait_title("01 First flight - Zeph")
    again = Window(h, app, "restarted")
    if again.bar != english.bar:
        e2e.fail("the next start's menu bar is not the English one (%s)" % again.shot.path)
    app.quit()


FLOWS = {"classic": flow_classic, "clear": flow_clear, "switch": flow_switch}


def flow(h):
    FLOWS[h.options["--flow"]](h)


if __name__ == "__main__":
    e2e.main(flow, extra_options=("--flow",))
