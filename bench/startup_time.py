#!/usr/bin/python3
"""Start-up time side by side under an X server of its own: from exec to the first map of the
window, for zeph (no argument: the empty untitled level) and for a bare Qt Widgets window of the
same size, in many alternating runs. Prints the medians and their ratio.

usage: startup_time.py --zeph ZEPH --cli ZEPH_CLI --artifacts DIR --bare BARE_WINDOW
                       --map-time MAP_TIME --runs N"""

import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import zeph_e2e as e2e  # noqa: E402


def time_to_map(h, map_time, program):
    r = subprocess.run([map_time, program], capture_output=True, text=True, env=h.gui_env,
                       cwd=h.cwd, timeout=60)
    if r.returncode != 0:
        e2e.fail("map_time %s: %s" % (program, r.stderr))
    return float(r.stdout)


def flow(h):
    runs = int(h.options["--runs"])
    map_time = os.path.abspath(h.options["--map-time"])
    bare = os.path.abspath(h.options["--bare"])
    h.write_lock(1)
    times = {"zeph": [], "bare": []}
    # A first start of each warms the file cache; it is not counted.
    time_to_map(h, map_time, h.zeph)
    time_to_map(h, map_time, bare)
    for _ in range(runs):
        times["zeph"].append(time_to_map(h, map_time, h.zeph))
        times["bare"].append(time_to_map(h, map_time, bare))
    zeph = statistics.median(times["zeph"])
    bare = statistics.median(times["bare"])  # from here on the median
    print("%d alternating starts each, exec to first map, median (min-max):" % runs)
    print("  zeph %.1f ms (%.1f-%.1f)" % (zeph, min(times["zeph"]), max(times["zeph"])))
    print("  bare window %.1f ms (%.1f-%.1f)" % (bare, min(times["bare"]), max(times["bare"])))
    print("  ratio %.2f" % (zeph / bare))


if __name__ == "__main__":
    e2e.main(flow, extra_options=("--bare", "--map-time", "--runs"))
