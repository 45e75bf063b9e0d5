#!/usr/bin/python3
"""Takes the README's picture: a level from zeph-cli import, opened in the real window under
Xvfb, a run started with F5 and steered with the right arrow for a few seconds, the window
cropped out of the screen.

usage: readme_screenshot.py --zeph ZEPH --cli ZEPH_CLI --artifacts DIR --out docs/screenshot.png
"""

import time

import zeph_e2e as e2e

SHOWCASE = e2e.level(
    start=(60, 330), start_v=(45, 0), goal=(900, 330, 25),
    charges=[(300, 200, 40000, 16), (300, 470, 40000, 16), (560, 120, -30000, 14),
             (620, 540, -20000, 11), (820, 200, 15000, 10), (820, 470, 15000, 10)],
    regions=[(470, 330, 300, 120, e2e.region_color(300)),
             (650, 360, -250, 90, e2e.region_color(-250))])


def flow(h):
    path = h.import_level("showcase", SHOWCASE)
    h.write_lock(0)
    app = h.start(path)
    app.wait_probes("showcase", [(300, 200, e2e.BLUE, "charge"), (900, 330, e2e.GREEN, "goal")])
    app.key("F5")
    app.wait_probes("running", [(50, 330, e2e.WHITE, "start marker gone")])
    # The picture is of a run in progress, taken while the right arrow is held.
    e2e.xdotool("keydown", "Right")
    try:
        time.sleep(6)
        app.alive()
        if e2e.windows("^Zeph$"):
            e2e.fail("the run ended before the picture")
        shot = e2e.Screenshot()
    finally:
        e2e.xdotool("keyup", "Right")
    shot.save(h.options["--out"], e2e.geometry(app.main))
    app.key("Escape")
    app.quit()


if __name__ == "__main__":
    e2e.main(flow, extra_options=("--out",))
