#!/usr/bin/python3
"""Start-up time side by side under an X server of its own: from exec to the first map of the
window, for zeph (no argument: the empty untitled level, the classic window), for the player's
window (zeph --course, on the course beside the binary, with a profile in which its how-to page
was shown before, as at every start but the first), for a bare Qt Widgets window of the
same size, and for that window with zeph's menu bar and status bar texts and nothing else of zeph
(what Qt itself spends on those texts: its fonts and the Japanese fallback fonts), in many
alternating runs; also from exec to the window's first paint. Prints the medians, zeph's ratios to both
and the player's window's to the classic window.

usage: startup_time.py --zeph ZEPH --cli ZEPH_CLI --artifacts DIR --bare BARE_WINDOW
                       --map-time MAP_TIME --runs N"""

import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import zeph_e2e as e2e  # noqa: E402


def time_to_map(h, map_time, program):
    """(milliseconds to the first map, to the first paint)"""
    r = subprocess.run([map_time, "--paint"] + program, capture_output=True, text=True, env=h.gui_env,
                       cwd=h.cwd, timeout=60)
    if r.returncode != 0:
        e2e.fail("map_time %s: %s" % (program, r.stderr))
    mapped, painted = r.stdout.split()
    return float(mapped), float(painted)


def flow(h):
    runs = int(h.options["--runs"])
    map_time = os.path.abspath(h.options["--map-time"])
    bare = os.path.abspath(h.options["--bare"])
    h.write_lock(1)
    with open(os.path.join(h.config, "zeph.ini"), "w") as f:
        f.write("[Player]\nHowToShown=1\n")
    programs = {"zeph": [h.zeph], "zeph --course": [h.zeph, "--course"], "bare window": [bare],
                "bare window with zeph's texts": [bare, "--texts"]}
    times = {name: [] for name in programs}
    # A first start of each warms the file cache; it is not counted.
    for program in programs.values():
        time_to_map(h, map_time, program)
    for _ in range(runs):
        for name, program in programs.items():
            times[name].append(time_to_map(h, map_time, program))
    for which, label in ((0, "first map"), (1, "first paint")):
        values = {name: [t[which] for t in ts] for name, ts in times.items()}
        medians = {name: statistics.median(v) for name, v in values.items()}
        print("%d alternating starts each, exec to %s, median (min-max):" % (runs, label))
        for name, v in values.items():
            print("  %s %.1f ms (%.1f-%.1f)" % (name, medians[name], min(v), max(v)))
        print("  ratio to the bare window %.2f" % (medians["zeph"] / medians["bare window"]))
        print("  ratio to the bare window with zeph's texts %.2f"
              % (medians["zeph"] / medians["bare window with zeph's texts"]))
        print("  zeph --course: ratio to zeph %.2f, to the bare window with zeph's texts %.2f"
              % (medians["zeph --course"] / medians["zeph"],
                 medians["zeph --course"] / medians["bare window with zeph's texts"]))


if __name__ == "__main__":
    e2e.main(flow, extra_options=("--bare", "--map-time", "--runs"))
