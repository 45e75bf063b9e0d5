#!/usr/bin/python3
"""Side by side under an X server of its own: the CPU that zeph and the X server spend during a
run that never ends (the soak level), against a bare Qt window that sets one pixel of a
1000 x 750 picture 20 times a second and repaints just that pixel (min_repaint). Prints the CPU
of each process as a share of one core and the ratios.

--window player measures the player's window (`zeph --course LEVEL`) with its defaults, ghosts
on: the runs store holds a clear of the soak level first (the solver's plan, 39 s long), so the
best clear's path is drawn and its ghost moves along it during the whole measurement.

--views all (with --window player) turns every view of 表示 on once the run is under way: the
arrows, the potential map, the regions' turns and the coast (off in the profile first, as the
default differs between versions), which is followed and repainted every tick; --views none turns off 磁界の向き, the one view on by default.

--yardstick no leaves the bare window out (repaint_rounds.py compares zeph's windows and builds
with each other).

usage: repaint_cpu.py --zeph ZEPH --cli ZEPH_CLI --artifacts DIR --min-repaint MIN_REPAINT
                      --seconds N [--window classic|player] [--views default|all|none]
                      [--yardstick yes|no]"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import zeph_e2e as e2e  # noqa: E402
from soak_gui import cpu_seconds  # noqa: E402
from soak_level import LEVEL, PALE_GREEN  # noqa: E402


def x_server_pid():
    """The Xvfb of this display: the one started with this process's authority file."""
    auth = os.environ["XAUTHORITY"]
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv = f.read().split(b"\0")
        except OSError:
            continue
        if argv and argv[0].endswith(b"Xvfb") and auth.encode() in argv:
            return int(pid)
    e2e.fail("no Xvfb with the authority file %s" % auth)


def busy(pid):
    user, system = cpu_seconds(pid)
    return user + system


def measure(pids, seconds):
    """Seconds of CPU per second of wall time of each process over `seconds`."""
    start = {name: busy(pid) for name, pid in pids.items()}
    t0 = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - t0
    return {name: (busy(pid) - start[name]) / wall for name, pid in pids.items()}


def start_player(h, level):
    """The player's window on the soak level, with a clear of it in the runs store."""

    plan = h.path("soak.plan.keys")
    h.cli_run_command("solve", level, "--jobs", "1", "--out", plan)
    out = h.cli_run(level, "--keys", plan, "--save")
    if not out.startswith("Clear!"):
        e2e.fail("the soak level's plan does not clear it: %r" % out)
    app = h.start("--course", level)
    # The how-to page of the first start, closed as a player would.
    panel = app.wait_window("遊び方")
    app.focus_window(panel)
    e2e.xdotool("key", "Escape")
    app.wait_closed(panel, "the how-to page")
    return app


def flow(h):
    seconds = float(h.options["--seconds"])
    window = h.options["--window"]
    if window not in ("classic", "player"):
        e2e.fail("--window is classic or player, not %r" % window)
    server = x_server_pid()
    level = h.import_level("soak", LEVEL)
    views = h.options["--views"]
    if views not in ("default", "all", "none"):
        e2e.fail("--views is default, all or none, not %r" % views)
    if window == "player" and views == "all":
        # From the coast off, whatever a new profile's default: F7 below turns it on.
        with open(os.path.join(h.config, "zeph.ini"), "w") as f:
            f.write("[Player]\nCoast=0\n")
    app = start_player(h, level) if window == "player" else h.start(level)
    app.key("F5")
    app.wait_probes("running", [(500, 324, PALE_GREEN, "start marker gone: the run started")])
    if views == "all":
        # Switched on once the run is under way: the probes above read the plain field.
        app.key("F2", "F3", "F7")
    elif views == "none":
        app.key("F4")
    time.sleep(1)
    zeph = measure({"zeph": app.proc.pid, "X server": server}, seconds)
    h.shot("measured")
    app.key("Escape")
    app.quit()
    print("%.0f s each, the %s window (views: %s), CPU as a share of one core:" %
          (seconds, window, views))
    print("  zeph %.2f %%, its X server %.2f %%" % (100 * zeph["zeph"], 100 * zeph["X server"]))
    if h.options["--yardstick"] == "no":
        return

    bare = subprocess.Popen([h.options["--min-repaint"]], env=h.gui_env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        e2e.wait_for("the bare window", lambda: e2e.windows("^min-repaint$"), 30)
        time.sleep(1)
        yardstick = measure({"bare window": bare.pid, "X server": server}, seconds)
    finally:
        bare.terminate()
        bare.wait()

    print("  bare window %.2f %%, its X server %.2f %%" %
          (100 * yardstick["bare window"], 100 * yardstick["X server"]))
    print("  ratio zeph / bare window %.2f, X server %.2f" %
          (zeph["zeph"] / max(yardstick["bare window"], 1e-9),
           zeph["X server"] / max(yardstick["X server"], 1e-9)))


if __name__ == "__main__":
    e2e.main(flow, extra_options=("--min-repaint", "--seconds"),
             optional_options=(("--window", "classic"), ("--views", "default"),
                                       ("--yardstick", "yes")))
