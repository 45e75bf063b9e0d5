#!/usr/bin/python3
"""The real zeph window: start a run with F5 on the empty level, hold the left arrow until the
particle leaves the field, see the "Game Over" box, dismiss it and check the redrawn field."""

import zeph_e2e as e2e
from zeph_e2e import BLACK, BLUE, WHITE


def flow(h):
    h.write_lock(0)  # editing allowed: the edit-mode marker is drawn
    app = h.start()
    app.wait_probes("start", [
        (970, 10, BLUE, "charge-mode marker before the run"),
        (20, 200, BLACK, "particle on its start point"),
        (10, 200, BLACK, "outline of the start marker"),
    ])

    app.key("F5")
    # The run starts by clearing the field: the start marker goes. Only then is the arrow held,
    # since the start clears the held keys.
    app.wait_probes("running", [(10, 200, WHITE, "start marker cleared by the run")], 10)
    e2e.xdotool("keydown", "Left")
    try:
        box = app.message_box()
    finally:
        e2e.xdotool("keyup", "Left")
    over = app.wait_box_icon("game_over", box, "warning")
    # The final status line and the tail stay on the field while the box is up.
    band = [app.pixel(over, x, y) for x in range(0, 640, 2) for y in range(2, 18)]
    if all(p == WHITE for p in band):
        e2e.fail("no status line on the field while the Game Over box is up")
    path = [app.pixel(over, x, 200) for x in range(0, 20)]
    if all(p == WHITE for p in path):
        e2e.fail("no trail between the left edge and the start point")

    app.answer(box, "Return")
    # Cleared and redrawn in edit state: marker back, particle on the start point inside its
    # white marker, no status line and no trail.
    app.wait_probes("after", [
        (970, 10, BLUE, "charge-mode marker after the run"),
        (20, 200, BLACK, "particle back on its start point"),
        (24, 200, WHITE, "inside the start marker"),
        (500, 400, WHITE, "empty field"),
    ] + [(x, 200, WHITE, "trail cleared") for x in range(0, 9)] +
        [(x, 10, WHITE, "status line cleared") for x in range(0, 640, 8)])
    app.quit()
    if h.settings_bytes() != b"\0\0\0\0":
        e2e.fail("the settings file changed although the lock was never toggled")


if __name__ == "__main__":
    e2e.main(flow)
