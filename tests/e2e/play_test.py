#!/usr/bin/python3
"""Playing in the real window: a level whose goal lies straight to the right of the start, opened
from the File menu, started with F5 and stopped with Esc, then flown with the right arrow held
to the "Clear!" box; then a level in which a negative charge pulls the particle in, to "Game
Over". After each box the field is redrawn in edit state. zeph-cli runs the same levels without
a window first."""

import zeph_e2e as e2e
from zeph_e2e import BLACK, BLUE, GREEN, RED, WHITE

CLEAR_LEVEL = e2e.level(start=(100, 300), start_v=(30, 0), goal=(400, 300, 20))
# q 10 and Q -50000 attract; the charge's radius is that of its charge, trunc(sqrt(332)).
PULL_LEVEL = e2e.level(start=(100, 300), charges=[(300, 300, -50000, 18)])


def ink(app, shot, xs, ys):
    """Field pixels of the given columns and rows that are not white."""
    return [(x, y) for x in xs for y in ys if app.pixel(shot, x, y) != WHITE]


def open_level(app, path, title):
    app.choose(e2e.MENU_FILE, e2e.FILE_ITEMS_BEFORE_RECENT.index("open"), 6)
    app.file_dialog("開く", path)
    app.wait_title(title)


def start_run(app, start):
    app.key("F5")
    # The run clears the field and draws no start marker; keys held before that are cleared.
    app.wait_probes("running_" + str(start[0]), [(start[0] - 10, start[1], WHITE,
                                                  "start marker gone once the run started")], 10)


def check_edit_state(app, name, start, extra):
    """After the box: the field cleared and redrawn with the start marker and the edit-mode
    marker, without trail or status line."""
    x, y = start
    return app.wait_probes(name, [
        (x, y, BLACK, "particle back on its start point"),
        (x + 4, y, WHITE, "inside the start marker"),
        (x - 10, y, BLACK, "outline of the start marker"),
        (970, 10, BLUE, "charge-mode marker"),
    ] + extra + [(px, 10, WHITE, "status line cleared") for px in range(0, 640, 4)])


def flow(h):
    clear_path = h.import_level("straight_to_goal", CLEAR_LEVEL)
    pull_path = h.import_level("pulled_in", PULL_LEVEL)
    # The same levels without a window.
    out = h.cli_run(clear_path, "--keys", write_keys(h))
    if not out.startswith("Clear! おめでとう  ﾀｲﾑ : ") or not out.endswith("秒\n"):
        e2e.fail("zeph-cli run of the goal level: %r" % out)
    out = h.cli_run(pull_path)
    if out != "Game Over\n":
        e2e.fail("zeph-cli run of the charge level: %r" % out)

    h.write_lock(0)
    app = h.start()
    open_level(app, clear_path, "straight_to_goal - Zeph")
    app.wait_probes("goal_level", [(100, 300, BLACK, "particle on the start point"),
                                   (400, 300, GREEN, "goal")])
    # Esc stops a run at once, without a box.
    start_run(app, (100, 300))
    app.key("Escape")
    check_edit_state(app, "stopped", (100, 300), [(400, 300, GREEN, "goal")])
    if e2e.windows("^Zeph$"):
        e2e.fail("a message box after Esc")
    start_run(app, (100, 300))
    e2e.xdotool("keydown", "Right")
    try:
        box = app.message_box(40)
    finally:
        e2e.xdotool("keyup", "Right")
    cleared = app.wait_box_icon("clear", box, "information")
    if not ink(app, cleared, range(0, 640, 2), range(2, 18)):
        e2e.fail("no status line while the Clear! box is up (%s)" % cleared.path)
    trail = ink(app, cleared, range(110, 370), range(298, 303))
    if len(trail) < 100:
        e2e.fail("no trail from the start to the goal while the box is up (%s)" % cleared.path)
    app.answer(box, "Return")
    check_edit_state(app, "after_clear", (100, 300),
                     [(400, 300, GREEN, "goal")] +
                     [(x, 300, WHITE, "trail cleared") for x in range(115, 375, 5)])

    open_level(app, pull_path, "pulled_in - Zeph")
    app.wait_probes("charge_level", [(300, 300, RED, "negative charge"),
                                     (400, 300, WHITE, "no goal")])
    start_run(app, (100, 300))
    box = app.message_box(40)
    over = app.wait_box_icon("game_over", box, "warning")
    # The particle went right, into the charge, and never toward the left edge.
    if len(ink(app, over, range(110, 280), range(298, 303))) < 100:
        e2e.fail("no trail from the start into the charge (%s)" % over.path)
    if ink(app, over, range(0, 88), range(295, 306)):
        e2e.fail("a trail left of the start point (%s)" % over.path)
    app.answer(box, "Return")
    check_edit_state(app, "after_game_over", (100, 300),
                     [(300, 300, RED, "negative charge")] +
                     [(x, 300, WHITE, "trail cleared") for x in range(115, 280, 5)])
    app.quit()


def write_keys(h):
    path = h.path("right.keys")
    with open(path, "w") as f:
        f.write("1 right down\n")
    return path


if __name__ == "__main__":
    e2e.main(flow)
