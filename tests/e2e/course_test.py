#!/usr/bin/python3
"""The course in the window: `zeph --course` with an empty runs store opens the first level in
the player's window; F5 alone clears it; Enter in its Clear dialog (次へ) opens the second level;
a restart with the same data folder opens the second level again."""

import zeph_e2e as e2e


def flow(h):
    app = h.start("--course")
    app.wait_title("01 はじめての飛行 - Zeph")
    app.key("F5")
    box = app.wait_window("Clear!", 40)
    app.wait_screen("first_cleared", lambda shot: True)
    app.answer(box, "Return")
    app.wait_title("02 ひとつのキー - Zeph")
    app.wait_screen("second_level", lambda shot: True)
    app.quit()

    again = h.start("--course")
    again.wait_title("02 ひとつのキー - Zeph")
    again.quit()


if __name__ == "__main__":
    e2e.main(flow)
