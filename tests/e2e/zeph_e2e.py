"""Shared harness of the end-to-end tests: the real zeph window under Xvfb, driven with xdotool
and checked by pixel probes of screenshots.

A test script calls main(flow). Started by ctest without a display, the script runs itself again
under an X server of its own (Xvfb); flow(harness) then runs with a scratch folder that serves as the program's
current directory (the settings file "zenvironment.dat" lives there) and as its configuration
folder (XDG_CONFIG_HOME, the profile with the recent-file list). Every screenshot is kept as a
numbered PNG in the artifacts folder, also when the flow fails.

Without a window manager keys go to the window that has the input focus, which the harness gives
with `xdotool windowfocus --sync` after moving the pointer over that window. Every wait polls
(windows, pixels, process exit) with a timeout; none relies on a fixed delay.
"""

import argparse
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SCREEN = "1280x1024x24"

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (0, 0, 255)  # positive point charge, charge-mode marker
RED = (255, 0, 0)  # negative point charge
GREEN = (0, 255, 0)  # goal, goal-mode marker
REGION_MARKER = (192, 255, 192)  # region-mode marker

# The menu bar, left to right.
MENU_FILE, MENU_EDIT, MENU_GAME_START, MENU_GAME_STOP, MENU_VIEW, MENU_DEFAULT_EDIT, MENU_HELP = \
    range(7)
MENU_TITLES = 7
# The player's window (`zeph --course`) has the course menu before 表示(&V): the titles from
# MENU_VIEW on stand one further right.
PLAYER_MENU_TITLES = 8
# Item rows of the popups (separators are not counted).
EDIT_ITEMS = ["undo", "charge", "region", "start", "goal", "lock"]
FILE_ITEMS_BEFORE_RECENT = ["new", "open", "save", "save_as"]

# The charge dialog opens with the focus on OK, which precedes the input in tab order.
CHARGE_DIALOG_TO_INPUT = ["shift+Tab"]

DEFAULT_TIMEOUT = 20.0


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def run(*args, check=True, cwd=None, env=None):
    result = subprocess.run([str(a) for a in args], capture_output=True, text=True, cwd=cwd,
                            env=env)
    if check and result.returncode != 0:
        fail("%s failed (%d): %s" % (" ".join(str(a) for a in args), result.returncode,
                                     (result.stderr or result.stdout).strip()))
    return result


def xdotool(*args, check=True):
    return run("xdotool", *args, check=check).stdout.strip()


# Attempts of a window search that an X error ends before it answers.
SEARCH_ATTEMPTS = 10


def search(*args):
    """Window ids of `xdotool search ARGS`, or an empty list when none matches. A window that
    closes while xdotool walks the tree ends it with an X error (BadWindow) and no output at all,
    which would read as "no window": such a search is made again."""
    for _ in range(SEARCH_ATTEMPTS):
        result = run("xdotool", "search", *args, check=False)
        if result.returncode == 0:
            return result.stdout.split()
        # Exit status 1 without a word is xdotool's "nothing matched".
        if result.returncode == 1 and not result.stderr.strip():
            return []
        time.sleep(0.05)
    fail("xdotool search %s failed %d times: %s" %
         (" ".join(args), SEARCH_ATTEMPTS, result.stderr.strip()))


_roots = {}


def root_window():
    """The id of the screen's root window, which a search of every visible window lists too."""
    display = os.environ.get("DISPLAY", "")
    if display not in _roots:
        found = search("--maxdepth", "0", "--name", "")
        if len(found) != 1:
            fail("expected one root window, found %s" % found)
        _roots[display] = found[0]
    return _roots[display]


def windows(name_regex):
    """Visible windows whose name matches, or an empty list; never the root window."""
    root = root_window()
    return [w for w in search("--onlyvisible", "--name", name_regex) if w != root]


def geometry(window):
    """(x, y, width, height) of a window on the screen."""
    out = xdotool("getwindowgeometry", "--shell", window)
    g = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def wait_for(what, predicate, timeout=DEFAULT_TIMEOUT, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            fail("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def write_png(path, width, height, rgb):
    """8-bit RGB pixels, rows top to bottom, as a PNG file."""
    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


class Screenshot:
    """The whole screen as 8-bit RGB pixels."""

    def __init__(self):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                             capture_output=True, check=True).stdout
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
        if fields[0] != b"P6" or fields[3] != b"255":
            fail("unexpected screenshot format %r" % fields)
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[pos + 1:pos + 1 + self.width * self.height * 3]
        self.path = None

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def save(self, path, box=None):
        """Writes the screen, or the box (x, y, width, height) of it, as a PNG."""
        if box is None:
            write_png(path, self.width, self.height, self.data)
        else:
            x, y, w, h = box
            rows = [self.data[((y + r) * self.width + x) * 3:((y + r) * self.width + x + w) * 3]
                    for r in range(h)]
            write_png(path, w, h, b"".join(rows))
        self.path = path


def differs(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


def runs(flags, max_gap):
    """(first, last) of the runs of true flags, runs closer than max_gap joined."""
    out = []
    for i, on in enumerate(flags):
        if not on:
            continue
        if out and i - out[-1][1] <= max_gap:
            out[-1][1] = i
        else:
            out.append([i, i])
    return [tuple(r) for r in out]


def close_how_to(app):
    """Closes the how-to page that the player's window shows on its first start (Esc), and gives
    the keyboard back to the main window."""
    panel = app.wait_window("遊び方")
    app.focus_window(panel)
    xdotool("key", "Escape")
    app.wait_closed(panel, "the how-to page")
    app.focus()


def level(start=(20, 200), start_v=(0, 0), particle_charge=10, drag_percent=0, goal=(0, 0, 0),
          charges=(), regions=()):
    """A level as `zeph-cli import` takes it. charges: (x, y, charge, radius); regions:
    (x, y, strength, radius, (r, g, b)). Unlisted slots are free."""
    def charge(c):
        return {"x": c[0], "y": c[1], "charge": c[2], "radius": c[3]}

    def region(r):
        red, green, blue = r[4]
        return {"x": r[0], "y": r[1], "strength": r[2], "radius": r[3],
                "color": red | green << 8 | blue << 16}

    return {
        "format_version": 16,
        "particle": {"start_x": start[0], "start_y": start[1], "start_vx": start_v[0],
                     "start_vy": start_v[1], "thrust_x": 0, "thrust_y": 0, "radius": 10,
                     "charge": particle_charge, "drag": drag_percent / 100},
        "goal": {"x": goal[0], "y": goal[1], "radius": goal[2]},
        "charges": [charge(c) for c in charges] + [charge((0, 0, 0, 0))] * (60 - len(charges)),
        "regions": [region(r) for r in regions] +
                   [region((0, 0, 0, 0, (0, 0, 0)))] * (15 - len(regions)),
        "embedded_objects": 0,
    }


def region_color(strength):
    """The colour the editor gives a region of this non-zero strength (pale to full green for
    positive, pale to deeper blue for negative, wrapping beyond 10000)."""
    s = math.sqrt(abs(strength) * 0.0001)
    if strength > 0:
        v = math.trunc(255 - s * 255) % 256
        return (v, 255, v)
    return (math.trunc(255 - s * 255) % 256, math.trunc(255 - s * 192) % 256, 255)


def packed(rgb):
    """A colour as the level file stores it: red in the low byte."""
    return rgb[0] | rgb[1] << 8 | rgb[2] << 16


class Harness:
    """One flow: the scratch folders, the tools, the artifacts."""

    def __init__(self, zeph, cli, artifacts):
        self.zeph = zeph
        self.cli = cli
        self.artifacts = artifacts
        if os.path.isdir(artifacts):
            shutil.rmtree(artifacts)
        os.makedirs(artifacts)
        self.scratch = tempfile.mkdtemp(prefix="zeph-e2e-")
        self.cwd = os.path.join(self.scratch, "work")
        self.config = os.path.join(self.scratch, "config")
        self.data = os.path.join(self.scratch, "data")
        runtime = os.path.join(self.scratch, "runtime")
        os.mkdir(self.cwd)
        os.mkdir(self.config)
        os.mkdir(self.data)
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ)
        self.env["XDG_CONFIG_HOME"] = self.config
        # The runs store: every run that ends in a window is kept under it.
        self.env["XDG_DATA_HOME"] = self.data
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.gui_env = dict(self.env)
        # Under LeakSanitizer: system libraries of the GUI process keep allocations to the end
        # that it reports as leaks; those are suppressed, leaks of our own code still fail.
        self.gui_env["LSAN_OPTIONS"] = ":".join(
            o for o in [self.env.get("LSAN_OPTIONS", ""),
                        "suppressions=" + os.path.join(os.path.dirname(__file__), "lsan.supp"),
                        "print_suppressions=0"]
            if o)
        self.shots = 0
        self.starts = 0
        self.apps = []

    def close(self):
        for app in self.apps:
            app.kill()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.cwd, name)

    # The settings file in the current directory.
    def settings_path(self):
        return self.path("zenvironment.dat")

    def write_lock(self, lock):
        with open(self.settings_path(), "wb") as f:
            f.write(struct.pack("<i", lock))

    def settings_bytes(self):
        if not os.path.exists(self.settings_path()):
            return None
        with open(self.settings_path(), "rb") as f:
            return f.read()

    # Levels through zeph-cli.
    def import_level(self, name, document):
        source = self.path(name + ".json")
        with open(source, "w") as f:
            json.dump(document, f, indent=1)
        target = self.path(name)
        run(self.cli, "import", "--allow-any", source, target, env=self.env)
        return target

    def export_level(self, path):
        return json.loads(run(self.cli, "export", "--full", path, env=self.env).stdout)

    def cli_run_command(self, *args):
        return run(self.cli, *args, env=self.env).stdout

    def cli_run(self, path, *options):
        return run(self.cli, "run", path, *options, env=self.env).stdout

    def shot(self, name, box=None):
        """A screenshot kept as an artifact."""
        self.shots += 1
        s = Screenshot()
        s.save(os.path.join(self.artifacts, "%02d_%s.png" % (self.shots, name)), box)
        return s

    def runs_store(self):
        return os.path.join(self.data, "zeph", "runs")

    def start(self, *args, popen=None):
        """Starts zeph in the scratch folder and waits for its window. popen: further arguments
        of subprocess.Popen (another user, environment or folder)."""
        self.starts += 1
        app = App(self, list(args), os.path.join(self.artifacts, "zeph_%d.log" % self.starts),
                  popen or {})
        self.apps.append(app)
        app.wait_ready()
        return app


class App:
    """A running zeph: its process and main window, and the field's place on the screen."""

    def __init__(self, harness, args, log_path, popen):
        self.h = harness
        self.log_path = log_path
        self.log = open(log_path, "w")
        options = dict(cwd=harness.cwd, env=harness.gui_env)
        options.update(popen)
        self.proc = subprocess.Popen([harness.zeph] + args, stdout=self.log,
                                     stderr=subprocess.STDOUT, **options)
        self.main = None
        self.origin = None  # the screen point of field pixel (0, 0)
        self.titles = None
        self.menu_count = PLAYER_MENU_TITLES if "--course" in args else MENU_TITLES
        # Qt's scale factor, which the menu bar's gaps grow with.
        self.ui_scale = float(options["env"].get("QT_SCALE_FACTOR", "1"))

    # --- process ---------------------------------------------------------------------------
    def alive(self):
        if self.proc.poll() is not None:
            fail("zeph exited with %d (log %s)" % (self.proc.returncode, self.log_path))

    def kill(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if not self.log.closed:
            self.log.close()

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            rc = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            fail("zeph did not exit within %.0f s" % timeout)
        self.log.close()
        return rc

    def check_quiet_log(self):
        """The GUI writes nothing to stdout or stderr in normal use."""
        with open(self.log_path) as f:
            text = f.read()
        if text.strip():
            fail("zeph wrote output (%s):\n%s" % (self.log_path, text[:2000]))

    def quit(self, quiet=True):
        """File > Exit; the program ends with exit code 0 and (when quiet) wrote nothing."""
        self.choose(MENU_FILE, -1)
        rc = self.wait_exit()
        if rc != 0:
            fail("zeph exited with %d (log %s)" % (rc, self.log_path))
        if quiet:
            self.check_quiet_log()

    # --- main window -----------------------------------------------------------------------
    def wait_ready(self):
        def found():
            self.alive()
            ws = windows(r" - Zeph$")
            return ws[0] if ws else None

        self.main = wait_for("the main window", found, 30)
        x, y, _, _ = geometry(self.main)
        self.origin = None

        def painted():
            self.alive()
            s = Screenshot()
            # The view's first row: below the grey menu bar, the field is white there.
            for row in range(y, y + 80):
                if all(s.pixel(x + c, row) == WHITE for c in (500, 600, 700, 800)) and \
                        s.pixel(x + 500, row - 1) != WHITE:
                    return (x, row)
            return None

        self.origin = wait_for("the field to be painted", painted, 30)
        self.focus()

    def title(self):
        return xdotool("getwindowname", self.main)

    def wait_title(self, title):
        wait_for("the caption %r (now %r)" % (title, self.title()),
                 lambda: self.title() == title)

    def screen(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def point_at(self, x, y):
        sx, sy = self.screen(x, y)
        xdotool("mousemove", sx, sy)

    def focus(self):
        """The keyboard focus to the main window, with the pointer over its status bar (over the
        field it would draw the cursor read-out)."""
        self.alive()
        x, y, w, h = geometry(self.main)
        xdotool("mousemove", x + w // 2, y + h - 6)
        xdotool("windowfocus", "--sync", self.main)

    def click(self, x, y, button=1):
        self.alive()
        self.point_at(x, y)
        xdotool("click", button)

    def key(self, *keys):
        self.focus()
        xdotool("key", *keys)

    # --- pixels ----------------------------------------------------------------------------
    def pixel(self, shot, x, y):
        return shot.pixel(*self.screen(x, y))

    def mismatches(self, shot, probes):
        """probes: (x, y, rgb, what) in field pixels."""
        out = []
        for x, y, rgb, what in probes:
            actual = self.pixel(shot, x, y)
            if actual != tuple(rgb):
                out.append("%s: field pixel (%d, %d) is %s, expected %s" %
                           (what, x, y, actual, tuple(rgb)))
        return out

    def check(self, shot, probes):
        bad = self.mismatches(shot, probes)
        if bad:
            fail("in %s:\n  %s" % (shot.path, "\n  ".join(bad)))

    def wait_screen(self, name, predicate, what=None, timeout=DEFAULT_TIMEOUT):
        """Polls screenshots until predicate(shot) holds; keeps the last one as an artifact."""
        last = [None]

        def ok():
            self.alive()
            last[0] = Screenshot()
            return predicate(last[0])

        try:
            wait_for(what or name, ok, timeout)
        finally:
            if last[0] is not None:
                self.h.shots += 1
                last[0].save(os.path.join(self.h.artifacts, "%02d_%s.png" % (self.h.shots, name)))
        return last[0]

    def wait_probes(self, name, probes, timeout=DEFAULT_TIMEOUT):
        """Polls until every probe holds."""
        last = []

        def ok(shot):
            last[:] = self.mismatches(shot, probes)
            return not last

        try:
            return self.wait_screen(name, ok, timeout=timeout)
        except Failure as e:
            fail("%s:\n  %s" % (e, "\n  ".join(last)))

    # --- menus -----------------------------------------------------------------------------
    def menu_titles(self):
        """(left, right) screen columns of the menu-bar titles, found in a screenshot taken with
        no menu open: columns with text, with the gaps between titles."""
        if self.titles is None:
            s = Screenshot()
            x0, y0, w, _ = geometry(self.main)
            bg = s.pixel(x0 + w - 2, y0 + 4)
            # The bar ends in a line above the view (two rows of it at a scale factor of 2),
            # which its right end, free of titles, meets first.
            bottom = y0 + 4
            while bottom < self.origin[1] - 2 and s.pixel(x0 + w - 2, bottom) == bg:
                bottom += 1
            band = range(y0 + 2, bottom)
            ink = [any(differs(s.pixel(x, y), bg) > 60 for y in band) for x in range(x0, x0 + w)]
            found = [(x0 + a, x0 + b) for a, b in runs(ink, round(7 * self.ui_scale))]
            if len(found) != self.menu_count:
                fail("found %d menu titles in the menu bar, expected %d: %s" %
                     (len(found), self.menu_count, found))
            self.titles = (found, (y0 + self.origin[1]) // 2)
        return self.titles

    def open_menu(self, index):
        """Clicks a menu title; returns the popup window and its item rows (screen y ranges)."""
        self.alive()
        before = set(windows(""))
        titles, y = self.menu_titles()
        left, right = titles[index]
        xdotool("mousemove", (left + right) // 2, y)
        xdotool("click", "1")

        def popup():
            new = [w for w in windows("") if w not in before]
            return new[0] if new else None

        window = wait_for("menu %d to open" % index, popup, 10)
        box = geometry(window)

        def items():
            s = Screenshot()
            x, y0, w, h = box
            bg = s.pixel(x + w // 2, y0 + 2)
            # Text rows differ strongly from the background, separators are light grey lines.
            ink = [any(differs(s.pixel(c, r), bg) > 150 for c in range(x + 2, x + w - 2))
                   for r in range(y0 + 1, y0 + h - 1)]
            rows = [(y0 + 1 + a, y0 + 1 + b) for a, b in runs(ink, 2) if b - a >= 4]
            return rows or None

        return window, box, wait_for("the items of menu %d" % index, items, 10)

    def choose(self, menu, item, count=None):
        """Clicks item `item` (negative: from the end) of a menu; `count` checks the number of
        items first."""
        window, box, rows = self.open_menu(menu)
        if count is not None and len(rows) != count:
            fail("menu %d has %d items, expected %d" % (menu, len(rows), count))
        top, bottom = rows[item]
        xdotool("mousemove", box[0] + box[2] // 2, (top + bottom) // 2)
        xdotool("click", "1")
        wait_for("menu %d to close" % menu, lambda: window not in windows(""), 10)

    def toggle_lock(self):
        """編集 > 編集禁止, the menu's last item."""
        self.choose(MENU_EDIT, EDIT_ITEMS.index("lock"), len(EDIT_ITEMS))

    # --- dialogs and message boxes ---------------------------------------------------------
    def wait_window(self, caption, timeout=DEFAULT_TIMEOUT):
        def found():
            self.alive()
            ws = windows("^%s$" % caption)
            return ws[0] if ws else None

        return wait_for("the window %r" % caption, found, timeout)

    def expect_no_window(self, caption, seconds=1.5):
        """A window that must not open: watched for a while (a dialog opens within a fraction
        of a second of the click that asks for it)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.alive()
            if windows("^%s$" % caption):
                self.h.shot("unexpected_window")
                fail("the window %r opened" % caption)
            time.sleep(0.05)

    def wait_closed(self, window, what, timeout=DEFAULT_TIMEOUT):
        def gone():
            self.alive()
            return window not in windows("")

        wait_for(what + " to close", gone, timeout)

    def focus_window(self, window):
        x, y, w, h = geometry(window)
        xdotool("mousemove", x + w // 2, y + h // 2)
        xdotool("windowfocus", "--sync", window)

    def dialog(self, caption, inputs, before=()):
        """Fills an object dialog and confirms it with Enter. `inputs` lists, one per tab stop
        from the focused one on, the text to type (replacing the input's text) or None to pass
        the stop by; `before` are keys pressed first."""
        window = self.wait_window(caption)
        self.focus_window(window)
        for k in before:
            xdotool("key", k)
        for i, text in enumerate(inputs):
            if i:
                xdotool("key", "Tab")
            if text is not None:
                xdotool("key", "ctrl+a")
                xdotool("type", "--delay", "10", "--", text)
        xdotool("key", "Return")

        def closed():
            self.alive()
            if windows("^Zeph$"):
                self.h.shot("rejected_input")
                fail("the dialog %r rejected the input %r" % (caption, inputs))
            return window not in windows("")

        wait_for("the dialog %r to close" % caption, closed)
        self.focus()

    def cancel_dialog(self, caption):
        window = self.wait_window(caption)
        self.focus_window(window)
        xdotool("key", "Escape")
        self.wait_closed(window, "the dialog %r" % caption)
        self.focus()

    def message_box(self, timeout=DEFAULT_TIMEOUT):
        """Waits for a message box (captioned with the application title)."""
        return self.wait_window("Zeph", timeout)

    def wait_box_icon(self, name, window, kind):
        """Polls until the message box shows its icon of `kind`; returns the screenshot."""
        seen = []

        def shown(shot):
            seen[:] = [icon_kind(shot, geometry(window))]
            return seen[0] == kind

        try:
            return self.wait_screen(name, shown, "a message box with the %s icon" % kind)
        except Failure as e:
            fail("%s (the box shows: %s)" % (e, seen[0] if seen else "nothing"))

    def answer(self, window, key):
        """Answers a message box with a key and waits for it to close."""
        self.focus_window(window)
        xdotool("key", key)
        self.wait_closed(window, "the message box")
        self.focus()

    def file_dialog(self, caption, path):
        """Qt's own file dialog: the path typed into its file-name input, then Enter."""
        window = self.wait_window(caption)
        self.focus_window(window)
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "5", "--", path)
        xdotool("key", "Return")
        self.wait_closed(window, "the file dialog %r" % caption)


def icon_kind(shot, box):
    """Which standard icon a message box shows: 'warning' (the yellow triangle) or
    'information' (the blue disc), by counting its pixels of those hues."""
    x0, y0, w, h = box
    yellow = blue = 0
    # The icon stands in the top left corner, left of the text and above the buttons.
    for y in range(y0, y0 + min(h, 44)):
        for x in range(x0, x0 + min(w, 48)):
            r, g, b = shot.pixel(x, y)
            if r > 200 and g > 200 and b < 80:
                yellow += 1
            elif b > 150 and r < 100 and g < 180:
                blue += 1
    if yellow > 30 and blue < 10:
        return "warning"
    if blue > 30 and yellow < 10:
        return "information"
    return "unknown (yellow %d, blue %d)" % (yellow, blue)


def run_with_own_display(command, timeout=30, screen=SCREEN):
    """Runs command with DISPLAY set to an X server of its own; returns its exit status.

    The server picks a free display itself (-displayfd), so flows started side by side, or an
    `xvfb-run -a` elsewhere on the machine, can never share or take over its display, as they can
    when free numbers are guessed from lock files. -noreset keeps it from regenerating each time
    its last client leaves, between one start of zeph and the next. Clients need the cookie of
    its authority file. screen: the size and depth of its one screen, "WIDTHxHEIGHTxDEPTH"."""
    with tempfile.TemporaryDirectory(prefix="zeph-x-") as tmp:
        auth = os.path.join(tmp, "Xauthority")
        cookie = os.urandom(16).hex()
        # The server takes every cookie of the file whatever display it is filed under; the
        # client looks its display up, so the entry is added again once the number is known.
        run("xauth", "-q", "-f", auth, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie)
        ready_r, ready_w = os.pipe()
        log = open(os.path.join(tmp, "xvfb.log"), "w")
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ready_w), "-screen", "0", screen, "-noreset",
             "-nolisten", "tcp", "-auth", auth],
            pass_fds=(ready_w,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        os.close(ready_w)
        try:
            number = b""
            deadline = time.monotonic() + timeout
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or server.poll() is not None:
                    log.flush()
                    with open(log.name) as f:
                        fail("Xvfb did not start: %s" % f.read()[-2000:])
                chunk = os.read(ready_r, 16)
                if not chunk:
                    time.sleep(0.05)
                number += chunk
            display = ":" + number.decode().strip()
            run("xauth", "-q", "-f", auth, "add", display, "MIT-MAGIC-COOKIE-1", cookie)
            env = dict(os.environ, DISPLAY=display, XAUTHORITY=auth)
            return subprocess.run(command, env=env).returncode
        finally:
            os.close(ready_r)
            server.terminate()
            try:
                server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
            log.close()


def main(flow, extra_options=(), optional_options=()):
    """Runs flow(harness) under its own X server. extra_options: names of further options
    (each taking a value) that the script accepts; optional_options: (name, default) pairs of
    further options that may be left out; the values of both are in harness.options. --screen
    sets the X server's screen ("WIDTHxHEIGHTxDEPTH", SCREEN unless given)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--zeph", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--screen", default=SCREEN)
    parser.add_argument("--inner", action="store_true")
    for name in extra_options:
        parser.add_argument(name, required=True)
    for name, default in optional_options:
        parser.add_argument(name, default=default)
    args = parser.parse_args()
    names = list(extra_options) + [name for name, _ in optional_options]

    def value(name):
        return getattr(args, name.lstrip("-").replace("-", "_"))

    script = os.path.abspath(sys.argv[0])
    if not args.inner:
        command = [sys.executable, script, "--inner", "--zeph", args.zeph, "--cli", args.cli,
                   "--artifacts", args.artifacts, "--screen", args.screen]
        for name in names:
            command += [name, value(name)]
        sys.exit(run_with_own_display(command, screen=args.screen))
    harness = Harness(os.path.abspath(args.zeph), os.path.abspath(args.cli),
                      os.path.abspath(args.artifacts))
    harness.screen_size = tuple(int(v) for v in args.screen.split("x")[:2])
    harness.options = {name: value(name) for name in names}
    try:
        flow(harness)
    except Failure as e:
        try:
            harness.shot("failure")
        except Exception:  # the screen may be gone
            pass
        print("FAIL: %s" % e, file=sys.stderr)
        print("artifacts: %s" % harness.artifacts, file=sys.stderr)
        sys.exit(1)
    finally:
        harness.close()
    print("%s: ok" % os.path.basename(script))
