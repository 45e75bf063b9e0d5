#!/usr/bin/python3
"""Medals and the how-to page of the player's window (`zeph --course`), one flow per run
(--flow NAME):

medal      a course of two straight shots that clear without keys, whose par files put that
           keyless run at 1.00 x the par (01) and at 1.03 x the par (02): F5 on 01 shows the par
           medal (gold with a white star) for this run beside the best; Enter opens 02, where F5
           earns gold (no star). Back on 01, a run slowed by the left arrow shows gold for this
           run beside the par medal of the best.
how_to     on a screen of 1024 x 600 the how-to page of a first start stays on the screen, keeps
           the goal in view, and its 閉じる button, on the screen at the panel's lower right,
           closes it with a click.
"""

import os
import shutil
import time

import zeph_e2e as e2e
from zeph_e2e import GREEN

GOLD = (0xD4, 0xAF, 0x37)
STAR = (0xFF, 0xFF, 0xFF)

# Launched to the right along row 300 into the goal at x 700: no key needed.
SHOT = e2e.level(start=(100, 300), start_v=(200, 0), goal=(700, 300, 30))
OTHER_SHOT = e2e.level(start=(100, 300), start_v=(200, 0), goal=(700, 300, 40))


def course(h):
    """The two levels with their par files, and the course's order, as the course of a copy of
    the program installed in the scratch folder (bin/zeph beside share/zeph/levels)."""
    folder = os.path.join(h.scratch, "share", "zeph", "levels")
    os.makedirs(folder)
    os.mkdir(os.path.join(h.scratch, "bin"))
    installed = os.path.join(h.scratch, "bin", "zeph")
    shutil.copy2(h.zeph, installed)
    h.zeph = installed
    at_par = os.path.join(folder, "01-at-par")
    over_par = os.path.join(folder, "02-over-par")
    # Two levels of their own (a level's runs are kept by its content): the goals differ.
    for target, level in ((at_par, SHOT), (over_par, OTHER_SHOT)):
        os.replace(h.import_level(os.path.basename(target), level), target)
        # The keyless run's own key file: its time note is the time of that run.
        h.cli_run_command("run", target, "--record", target + ".keys")
    # 02's par run is 1.03 times faster than the keyless run.
    with open(over_par + ".keys") as f:
        lines = f.read().splitlines()
    times = [i for i, line in enumerate(lines) if line.startswith("# time ")]
    if len(times) != 1:
        e2e.fail("the recorded run of 02 has no time note: %r" % lines)
    lines[times[0]] = "# time %r" % (float(lines[times[0]].split()[2]) / 1.03)
    with open(over_par + ".keys", "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "course.txt"), "w") as f:
        f.write("01-at-par\n02-over-par\n")
    return folder


def discs(shot, box):
    """The medal discs in a screen box, left to right: (gold pixels, star pixels) of each, the
    discs told apart by a gap of at least 8 columns without gold."""
    x0, y0, w, hh = box
    columns = {}
    for y in range(y0, y0 + hh):
        for x in range(x0, x0 + w):
            if shot.pixel(x, y) == GOLD:
                columns.setdefault(x, []).append(y)
    found = []
    for x in sorted(columns):
        if found and x - found[-1][1] < 8:
            found[-1][1] = x
            found[-1][2].extend((x, y) for y in columns[x])
        else:
            found.append([x, x, [(x, y) for y in columns[x]]])
    out = []
    for left, right, points in found:
        top = min(y for _, y in points)
        bottom = max(y for _, y in points)
        stars = sum(1 for y in range(top, bottom + 1) for x in range(left, right + 1)
                    if shot.pixel(x, y) == STAR)
        out.append((len(points), stars))
    return out


def medals_shown(app, box, name, expected):
    """Waits for the Clear dialog's discs: `expected` lists, left to right, whether each shows
    the par medal's star ("par") or not ("gold")."""
    seen = []

    def shown(s):
        found = [d for d in discs(s, box) if d[0] > 40]
        seen[:] = [found]
        return [("par" if stars > 3 else "gold") for _, stars in found] == expected

    try:
        return app.wait_screen(name, shown, "the medals %r in the Clear dialog" % expected)
    except e2e.Failure:
        e2e.fail("the Clear dialog shows the discs (gold pixels, star pixels) %r, expected %r" %
                 (seen[0] if seen else None, expected))


def flow_medal(h):
    folder = course(h)
    app = h.start("--course")
    app.wait_title("01-at-par - Zeph")
    e2e.close_how_to(app)

    # At the par to the digit: the par medal for this run and as the best.
    app.key("F5")
    box = app.wait_window("Clear!", 40)
    shot = medals_shown(app, e2e.geometry(box), "par_run", ["par", "par"])
    shot.save(os.path.join(h.artifacts, "par_run.png"), e2e.geometry(box))
    app.answer(box, "Return")
    app.wait_title("02-over-par - Zeph")

    # 1.03 x the par: gold, no star.
    app.key("F5")
    box = app.wait_window("Clear!", 40)
    shot = medals_shown(app, e2e.geometry(box), "gold_run", ["gold", "gold"])
    shot.save(os.path.join(h.artifacts, "gold_run.png"), e2e.geometry(box))
    app.answer(box, "Escape")

    # Back on 01 (コース > 前のレベル), a run the left arrow slows a little: gold for this run,
    # the par medal still the best.
    app.key("alt+c")
    e2e.xdotool("key", "p")
    app.wait_title("01-at-par - Zeph")
    app.key("F5")
    e2e.xdotool("keydown", "Left")
    time.sleep(0.5)
    e2e.xdotool("keyup", "Left")
    box = app.wait_window("Clear!", 40)
    shot = medals_shown(app, e2e.geometry(box), "slowed_run", ["gold", "par"])
    shot.save(os.path.join(h.artifacts, "slowed_run.png"), e2e.geometry(box))
    app.answer(box, "Escape")
    listed = h.cli_run_command("runs", os.path.join(folder, "01-at-par"))
    if len(listed.splitlines()) != 2:
        e2e.fail("zeph-cli runs lists for level 01:\n%s" % listed)
    app.quit()


def green_pixels(shot, box):
    x0, y0, w, hh = box
    return sum(1 for y in range(max(y0, 0), min(y0 + hh, shot.height))
               for x in range(max(x0, 0), min(x0 + w, shot.width)) if shot.pixel(x, y) == GREEN)


def start_scaled(h, *args):
    """Starts zeph on a screen too small for the whole field, where the harness's own wait for
    the unscaled field's first row does not apply: it waits for the main window alone."""
    h.starts += 1
    app = e2e.App(h, list(args), os.path.join(h.artifacts, "zeph_%d.log" % h.starts), {})
    h.apps.append(app)

    def found():
        app.alive()
        ws = e2e.windows(r" - Zeph$")
        return ws[0] if ws else None

    app.main = e2e.wait_for("the main window", found, 30)
    return app


def flow_how_to(h):
    width, height = h.screen_size
    app = start_scaled(h, "--course")
    app.wait_title("01 はじめての飛行 - Zeph")
    panel = app.wait_window("遊び方")
    # Painted: the goal's green shows beside the page.
    shot = app.wait_screen("how_to", lambda s: green_pixels(s, e2e.geometry(app.main)) > 500)
    px, py, pw, ph = e2e.geometry(panel)
    if px < 0 or py < 0 or px + pw > width or py + ph > height:
        e2e.fail("the how-to page (%d, %d %dx%d) leaves the %dx%d screen (%s)" %
                 (px, py, pw, ph, width, height, shot.path))
    shot.save(os.path.join(h.artifacts, "how_to.png"), (px, py, pw, ph))
    # The goal's green disc: as much of it shows with the page up as without it.
    main = e2e.geometry(app.main)
    with_page = green_pixels(shot, main) - green_pixels(shot, (px, py, pw, ph))
    # 閉じる stands at the panel's lower right, above its bottom margin.
    e2e.xdotool("mousemove", px + pw - 45, py + ph - 22)
    e2e.xdotool("click", "1")
    app.wait_closed(panel, "the how-to page")
    shot = app.wait_screen("how_to_closed", lambda s: True)
    without_page = green_pixels(shot, main)
    if without_page < 500 or with_page < without_page:
        e2e.fail("the goal shows %d green pixels beside the how-to page, %d without it (%s)" %
                 (with_page, without_page, shot.path))
    app.kill()


FLOWS = {
    "medal": flow_medal,
    "how_to": flow_how_to,
}


def flow(h):
    FLOWS[h.options["--flow"]](h)


if __name__ == "__main__":
    e2e.main(flow, extra_options=("--flow",))
