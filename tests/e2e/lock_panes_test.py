#!/usr/bin/python3
"""The status bar's lock panes follow the keyboard's Caps Lock and Num Lock indicators as they
change, also when the key went to no window of the program: each state shows its own pane text,
and turning both off again gives back the panes of the start."""

import zeph_e2e as e2e


def pane_band(app):
    """The right end of the status bar, where the four lock panes stand, as pixels."""
    x, y, w, h = e2e.geometry(app.main)
    box = (x + w - 300, y + h - 20, 280, 16)

    def read(shot):
        return [shot.pixel(box[0] + i, box[1] + j) for j in range(box[3]) for i in range(box[2])]
    return box, read


def flow(h):
    app = h.start()
    box, read = pane_band(app)
    start = read(e2e.Screenshot())

    def wait_band(name, predicate, what):
        return read(app.wait_screen(name, lambda shot: predicate(read(shot)), what))

    # Pressed with the focus and the pointer on the bare screen, away from the window.
    xdotool_root = e2e.root_window()
    e2e.xdotool("mousemove", 1270, 1010)
    e2e.xdotool("windowfocus", "--sync", xdotool_root)
    e2e.xdotool("key", "Caps_Lock")
    caps = wait_band("caps_on_outside", lambda band: band != start, "a pane lit by Caps Lock")
    app.key("Caps_Lock")
    wait_band("caps_off", lambda band: band == start, "the panes of the start after Caps Lock")
    app.key("Num_Lock")
    num = wait_band("num_on", lambda band: band != start, "a pane lit by Num Lock")
    if num == caps:
        e2e.fail("Num Lock lit the same pane as Caps Lock")
    app.key("Caps_Lock")
    wait_band("both_on", lambda band: band not in (start, caps, num), "both panes lit")
    app.key("Caps_Lock", "Num_Lock")
    wait_band("both_off", lambda band: band == start, "the panes of the start after both")
    app.quit()


if __name__ == "__main__":
    e2e.main(flow)
