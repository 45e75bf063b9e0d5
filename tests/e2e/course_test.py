#!/usr/bin/python3
"""The course in the window: `zeph --course` with an empty runs store opens the first level;
F5 alone clears it; once the Clear! box is answered the second level is open; a restart with
the same data folder opens the second level again."""

import zeph_e2e as e2e


def flow(h):
    app = h.start("--course")
    app.wait_title("01-first-flight - Zeph")
    app.key("F5")
    box = app.message_box(40)
    app.wait_box_icon("first_cleared", box, "information")
    app.answer(box, "Return")
    app.wait_title("02-one-key - Zeph")
    app.wait_screen("second_level", lambda shot: True)
    app.quit()

    again = h.start("--course")
    again.wait_title("02-one-key - Zeph")
    again.quit()


if __name__ == "__main__":
    e2e.main(flow)
