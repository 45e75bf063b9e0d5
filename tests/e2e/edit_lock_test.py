#!/usr/bin/python3
"""The edit lock across restarts of the real program: it is on without a settings file, lifted
and set again from the 編集 menu, kept in "zenvironment.dat" in the current directory, and that
file is written only when the lock changed."""

import os

import zeph_e2e as e2e
from zeph_e2e import BLUE, WHITE

LOCKED = b"\1\0\0\0"
UNLOCKED = b"\0\0\0\0"


def expect_settings(h, expected, when):
    actual = h.settings_bytes()
    if actual != expected:
        e2e.fail("zenvironment.dat %s: %r, expected %r" % (when, actual, expected))


def check_locked(app, name):
    app.wait_probes(name, [(970, 10, WHITE, "no edit-mode marker while locked")])
    app.click(300, 300)
    app.expect_no_window("点電荷")
    app.wait_probes(name + "_click", [(300, 300, WHITE, "nothing placed while locked")])


def flow(h):
    expect_settings(h, None, "before the first start")
    app = h.start()
    check_locked(app, "first_start")
    app.toggle_lock()
    app.wait_probes("lifted", [(970, 10, BLUE, "charge-mode marker once the lock is off")])
    app.quit()
    expect_settings(h, UNLOCKED, "after lifting the lock")

    app = h.start()
    app.wait_probes("restart_unlocked", [(970, 10, BLUE, "marker: editing allowed at start")])
    app.click(300, 300)
    app.cancel_dialog("点電荷")
    app.toggle_lock()
    app.wait_probes("locked_again", [(970, 10, WHITE, "marker box cleared by the lock")])
    app.quit()
    expect_settings(h, LOCKED, "after setting the lock again")

    # Toggled twice in one run: the value is as loaded and the file is not written (removed
    # here while the program runs, it stays away).
    app = h.start()
    check_locked(app, "restart_locked")
    os.remove(h.settings_path())
    app.toggle_lock()
    app.wait_probes("toggled_once", [(970, 10, BLUE, "marker after the first toggle")])
    app.toggle_lock()
    app.wait_probes("toggled_twice", [(970, 10, WHITE, "no marker after the second toggle")])
    app.quit()
    expect_settings(h, None, "after toggling twice")
    stray = [os.path.join(d, f) for d, _, files in os.walk(h.scratch) for f in files
             if f == "zenvironment.dat"]
    if stray:
        e2e.fail("settings files outside the current directory: %s" % stray)


if __name__ == "__main__":
    e2e.main(flow)
