#!/usr/bin/python3
"""End-to-end run of the real zeph window under Xvfb: start a run with F5, hold the left arrow
until the particle leaves the field, see the "Game Over" box, dismiss it and check the redrawn
field by pixel probes. Screenshots are kept in the artifacts folder.

Started by ctest without a display; the script then runs itself again under xvfb-run -a.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN = "1280x1024x24"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(*args, check=True):
    result = subprocess.run(list(args), capture_output=True, text=True)
    if check and result.returncode != 0:
        fail("%s failed: %s" % (" ".join(args), result.stderr.strip()))
    return result.stdout.strip()


def search(name_regex):
    """Window ids whose name matches, or an empty list."""
    out = run("xdotool", "search", "--onlyvisible", "--name", name_regex, check=False)
    return [w for w in out.split() if w]


def wait_for(what, predicate, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


class Screenshot:
    """The root window as RGB pixels."""

    def __init__(self, path):
        run("import", "-window", "root", path)
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                             check=True).stdout
        # P6 header: magic, width, height, maxval, each followed by one whitespace byte.
        fields = []
        pos = 0
        while len(fields) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not ppm[pos:pos + 1].isspace():
                pos += 1
            fields.append(ppm[start:pos])
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[pos + 1:]
        self.path = path

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


def view_top(shot):
    """The first screen row of the view: the menu bar is grey, the field is white."""
    for y in range(0, 80):
        if shot.pixel(600, y) == (255, 255, 255) and shot.pixel(900, y) == (255, 255, 255):
            return y
    fail("no white field below the menu bar in " + shot.path)


def expect_pixel(shot, top, x, y, rgb, what):
    actual = shot.pixel(x, top + y)
    if actual != rgb:
        fail("%s: field pixel (%d, %d) is %s, expected %s (%s)" % (what, x, y, actual, rgb,
                                                                   shot.path))


def inner(zeph, artifacts):
    os.makedirs(artifacts, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="zeph-e2e-")
    try:
        with open(os.path.join(scratch, "zenvironment.dat"), "wb") as f:
            f.write(b"\0\0\0\0")  # editing allowed: the edit-mode marker is drawn
        env = dict(os.environ)
        env["XDG_CONFIG_HOME"] = os.path.join(scratch, "config")
        env["XDG_RUNTIME_DIR"] = os.path.join(scratch, "runtime")
        os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
        env["QT_QPA_PLATFORM"] = "xcb"
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        log = open(os.path.join(artifacts, "zeph.log"), "w")
        zeph_proc = subprocess.Popen([zeph], cwd=scratch, env=env, stdout=log, stderr=log)
        try:
            drive(zeph_proc, artifacts)
        finally:
            if zeph_proc.poll() is None:
                zeph_proc.terminate()
                zeph_proc.wait(timeout=10)
            log.close()
        with open(os.path.join(scratch, "zenvironment.dat"), "rb") as f:
            if f.read() != b"\0\0\0\0":
                fail("the settings file changed although the lock was never toggled")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("e2e game over: ok")


def drive(zeph_proc, artifacts):
    main = wait_for("the main window", lambda: search(r" - Zeph$"), 30)[0]
    # Without a window manager keys go to the window under the pointer.
    run("xdotool", "mousemove", "500", "400")
    run("xdotool", "windowfocus", "--sync", main)
    time.sleep(0.5)
    start = Screenshot(os.path.join(artifacts, "01_start.png"))
    top = view_top(start)
    expect_pixel(start, top, 970, 10, (0, 0, 255), "charge-mode marker before the run")
    expect_pixel(start, top, 20, 200, (0, 0, 0), "particle on its start point")

    expect_pixel(start, top, 10, 200, (0, 0, 0), "outline of the start marker")

    run("xdotool", "key", "F5")
    # The run starts by clearing the field: the start marker goes. Only then is the arrow held,
    # since the start clears the held keys.
    wait_for("the run to start", lambda: Screenshot(
        os.path.join(artifacts, "01b_running.png")).pixel(10, top + 200) == (255, 255, 255), 10)
    run("xdotool", "keydown", "Left")
    try:
        box = wait_for("the Game Over box", lambda: search(r"^Zeph$"), 20)[0]
    finally:
        run("xdotool", "keyup", "Left")
    if zeph_proc.poll() is not None:
        fail("zeph exited during the run")
    time.sleep(0.5)
    over = Screenshot(os.path.join(artifacts, "02_game_over.png"))
    # The final status line and the tail stay on the field while the box is up.
    band = [over.pixel(x, top + y) for x in range(0, 640, 2) for y in range(2, 18)]
    if all(p == (255, 255, 255) for p in band):
        fail("no status line on the field while the Game Over box is up")
    path = [over.pixel(x, top + 200) for x in range(0, 20)]
    if all(p == (255, 255, 255) for p in path):
        fail("no trail between the left edge and the start point")

    geometry = run("xdotool", "getwindowgeometry", "--shell", box)
    g = dict(line.split("=") for line in geometry.splitlines())
    run("xdotool", "mousemove", str(int(g["X"]) + int(g["WIDTH"]) // 2),
        str(int(g["Y"]) + int(g["HEIGHT"]) // 2))
    run("xdotool", "windowfocus", "--sync", box)
    run("xdotool", "key", "Return")
    wait_for("the box to close", lambda: not search(r"^Zeph$"), 10)
    time.sleep(0.5)
    after = Screenshot(os.path.join(artifacts, "03_after.png"))
    # Cleared and redrawn in edit state: marker back, particle on the start point inside its
    # white marker, no status line and no trail.
    expect_pixel(after, top, 970, 10, (0, 0, 255), "charge-mode marker after the run")
    expect_pixel(after, top, 20, 200, (0, 0, 0), "particle back on its start point")
    expect_pixel(after, top, 24, 200, (255, 255, 255), "inside the start marker")
    for x in range(0, 9):
        expect_pixel(after, top, x, 200, (255, 255, 255), "trail cleared")
    for x in range(0, 640, 8):
        expect_pixel(after, top, x, 10, (255, 255, 255), "status line cleared")
    expect_pixel(after, top, 500, 400, (255, 255, 255), "empty field")
    if zeph_proc.poll() is not None:
        fail("zeph exited after the run")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zeph", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--inner", action="store_true")
    args = parser.parse_args()
    if args.inner:
        inner(os.path.abspath(args.zeph), os.path.abspath(args.artifacts))
        return
    command = ["xvfb-run", "-a", "-s", "-screen 0 " + SCREEN, sys.executable,
               os.path.abspath(__file__), "--inner", "--zeph", args.zeph, "--artifacts",
               args.artifacts]
    sys.exit(subprocess.run(command).returncode)


if __name__ == "__main__":
    main()
