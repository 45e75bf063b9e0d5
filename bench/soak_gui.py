#!/usr/bin/python3
"""The GUI half of the soak: the real zeph window (under an X server that the caller provides,
e.g. xvfb-run), a level that never ends, F5, then the process's resident memory and CPU time
sampled from /proc while the run goes on. Prints one line per sample and the figures; exits 1
if the run ended, the program died or (unless --no-verdict) its memory grew.

usage: soak_gui.py --zeph ZEPH --cli ZEPH_CLI --level LEVEL --seconds N [--interval S]
                   [--artifacts DIR] [--no-verdict]"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import zeph_e2e as e2e  # noqa: E402
from soak_level import PALE_GREEN  # noqa: E402

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")
# Memory may move by allocator noise; more than this between the second and the last part of
# the run counts as growth.
GROWTH_LIMIT_KIB = 1024


def status_kib(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(field + " missing")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of the file (utime, stime); the split starts at field 3.
    return int(fields[11]) / TICKS_PER_SECOND, int(fields[12]) / TICKS_PER_SECOND


def mean(values):
    return sum(values) / len(values)


def soak(h, args):
    app = h.start(os.path.abspath(args.level))
    pid = app.proc.pid
    app.wait_probes("before", [(500, 315, e2e.BLACK, "particle on the start point")])
    app.key("F5")
    app.wait_probes("running", [(500, 324, PALE_GREEN, "start marker gone: the run started")])
    started = time.monotonic()
    cpu0 = cpu_seconds(pid)
    samples = []
    print("gui: t_s rss_kib cpu_s")
    while True:
        t = time.monotonic() - started
        app.alive()
        if e2e.windows("^Zeph$"):
            h.shot("ended")
            e2e.fail("the soak run ended after %.0f s" % t)
        user, system = cpu_seconds(pid)
        rss = status_kib(pid, "VmRSS")
        samples.append((t, rss))
        print("gui: %5.0f %7d %6.2f" % (t, rss, user + system - sum(cpu0)), flush=True)
        if t >= args.seconds:
            break
        time.sleep(min(args.interval, max(0.0, args.seconds - t)))
    h.shot("end")
    peak = status_kib(pid, "VmHWM")
    user, system = cpu_seconds(pid)
    app.key("Escape")
    app.quit()

    elapsed = samples[-1][0]
    third = elapsed / 3
    middle = [r for t, r in samples if third <= t < 2 * third] or [samples[0][1]]
    last = [r for t, r in samples if t >= 2 * third] or [samples[-1][1]]
    growth = mean(last) - mean(middle)
    print("gui: %.0f s of a run (%d timer ticks of 50 ms): peak RSS %d KiB, RSS %d KiB at the "
          "start, %d KiB at the end; CPU %.2f s user + %.2f s system over the run "
          "(%.1f %% of one core)" %
          (elapsed, elapsed / 0.05, peak, samples[0][1], samples[-1][1], user - cpu0[0],
           system - cpu0[1], 100 * (user + system - sum(cpu0)) / elapsed))
    print("gui: mean RSS %.0f KiB in the middle third, %.0f KiB in the last third: %+.0f KiB" %
          (mean(middle), mean(last), growth))
    if not args.no_verdict and growth > GROWTH_LIMIT_KIB:
        e2e.fail("resident memory grew by %.0f KiB during the run" % growth)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zeph", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--level", required=True)
    parser.add_argument("--seconds", type=float, required=True)
    parser.add_argument("--interval", type=float, default=10)
    parser.add_argument("--artifacts", default=None)
    parser.add_argument("--no-verdict", action="store_true")
    args = parser.parse_args()
    artifacts = args.artifacts or os.path.join(os.path.dirname(os.path.abspath(args.zeph)),
                                               "soak-artifacts")
    h = e2e.Harness(os.path.abspath(args.zeph), os.path.abspath(args.cli),
                    os.path.abspath(artifacts))
    try:
        soak(h, args)
    except e2e.Failure as e:
        print("FAIL: %s (artifacts: %s)" % (e, h.artifacts), file=sys.stderr)
        sys.exit(1)
    finally:
        h.close()


if __name__ == "__main__":
    main()
