"""The designer's window (`zeph --design`) on copies of a course level, one flow per start:

- drag: a charge dragged from A to B and saved is at B in the file read by python3-olefile, every
  other byte as before; nine nudges more, then ten undos give back the original bytes and ten
  redos the edited ones.
- tiny: a charge of value 10 (drawn with no size) is selected with a click and deleted.
- start_x: the start point's x typed into the properties panel moves the start point.
- full: the 60th charge through Ctrl+D, then the 61st refused (Ctrl+D and the palette): nothing
  changes.
- test_play: F5 and Esc leave the file and the document as they were, and no run is stored.
- read_only: a level in a folder without write permission opens read-only and is not written.
- english: `--lang en` titles the window in English.
"""

import os
import shutil
import stat
import subprocess
import struct
import time

import zeph_e2e as e2e
from zeph_e2e import WHITE, BLUE, GREEN

TITLE = r" - Zeph (レベルエディタ|Level Editor)$"
LEVEL = "03-blue-pushes"
# The level's one charge (60000, radius 20) and start point.
CHARGE = (470, 460)
START = (100, 380)
GOAL = (850, 200)
MARKER = (255, 140, 0)  # the particle's marker over the start point

RECORD = 40  # bytes: ten 32-bit integers
HEADER = 4


def record_offset(index):
    """Byte offset in "Contents" of record `index`: 0 the particle, 1 the goal, 2..61 the
    charges, 62..76 the regions."""
    return HEADER + index * RECORD


def charge_record(slot):
    return 2 + slot


def contents(path):
    """The stream "Contents" of a level file, read by python3-olefile."""
    code = ("import olefile, sys\n"
            "f = olefile.OleFileIO(sys.argv[1])\n"
            "sys.stdout.write(f.openstream('Contents').read().hex())\n")
    result = subprocess.run(["/usr/bin/python3", "-c", code, path], capture_output=True,
                            text=True)
    if result.returncode != 0:
        e2e.fail("olefile cannot read %s: %s" % (path, result.stderr.strip()))
    return bytes.fromhex(result.stdout)


def ints(data, index):
    return list(struct.unpack_from("<10i", data, record_offset(index)))


def patched(data, index, field, value):
    out = bytearray(data)
    struct.pack_into("<i", out, record_offset(index) + 4 * field, value)
    return bytes(out)


def expect_same(actual, expected, what):
    if actual != expected:
        diff = [i for i in range(min(len(actual), len(expected))) if actual[i] != expected[i]]
        e2e.fail("%s: %d bytes against %d, first differences at %s" %
                 (what, len(actual), len(expected), diff[:12]))



def find_field_origin(window, shows):
    """The screen point of field pixel (0, 0) in `window`: the left end of the first white run
    wider than a dock on a row through the field, and the top of the white column there; None
    until the field is shown at its size and `shows(screenshot, left, top)` holds."""
    s = e2e.Screenshot()
    x, y, w, h = e2e.geometry(window)
    row = y + 300
    left = None
    for c in range(x, x + w - 300):
        if all(s.pixel(c + d, row) == WHITE for d in range(0, 300, 3)):
            left = c
            break
    if left is None:
        return None
    top = row
    while top > y and s.pixel(left + 200, top - 1) == WHITE:
        top -= 1
    return (left, top) if shows(s, left, top) else None

class Designer(e2e.App):
    """zeph --design: the window found by its title, made large enough for the field at its
    size, and the field's place on the screen."""

    def wait_ready(self):
        def found():
            self.alive()
            ws = e2e.windows(TITLE)
            return ws[0] if ws else None

        self.main = e2e.wait_for("the designer's window", found, 30)
        self.origin = e2e.wait_for("the field at its size", self.find_field, 30)
        self.focus()

    def find_field(self):
        """The field's origin once the level's charge and goal show where they belong."""
        self.alive()
        return find_field_origin(
            self.main, lambda s, left, top:
            s.pixel(left + CHARGE[0], top + CHARGE[1]) == BLUE and
            s.pixel(left + GOAL[0], top + GOAL[1]) == GREEN)

    def title_text(self):
        return e2e.xdotool("getwindowname", self.main)

    def modified(self):
        return self.title_text().startswith(os.path.basename(self.level) + "*")

    def wait_modified(self, modified):
        e2e.wait_for("the title %s the modified mark (%r)" %
                     ("with" if modified else "without", self.title_text()),
                     lambda: self.modified() == modified)

    def save(self):
        self.key("ctrl+s")
        self.wait_modified(False)

    def drag(self, a, b, steps=12):
        self.alive()
        self.point_at(*a)
        e2e.xdotool("mousedown", "1")
        for i in range(1, steps + 1):
            self.point_at(a[0] + (b[0] - a[0]) * i // steps, a[1] + (b[1] - a[1]) * i // steps)
            time.sleep(0.02)
        e2e.xdotool("mouseup", "1")

    def right_of_field(self):
        """Screen column inside the docks on the right (the properties, then the history)."""
        x, _, w, _ = e2e.geometry(self.main)
        return x + w - 40

    def property_fields(self, shot):
        """Screen rows (top, bottom) of the properties panel's inputs: the white runs of the
        right docks' column above the history."""
        c = self.right_of_field()
        _, y, _, h = e2e.geometry(self.main)
        white = [shot.pixel(c, r) == WHITE for r in range(y, y + h)]
        boxes = [(y + a, y + b) for a, b in e2e.runs(white, 1) if 12 <= b - a <= 40]
        return boxes

    def palette_buttons(self, shot):
        """Screen rows (top, bottom) of the texts in the palette dock, left of the field: its
        title first, then the tools (選択, ＋ 電荷, − 電荷, 磁界)."""
        x, y, _, _ = e2e.geometry(self.main)
        cols = range(x + 4, self.origin[0] - 4)
        ink = [any(sum(shot.pixel(c, r)) < 300 for c in cols) for r in range(y, y + 300)]
        return [(y + a, y + b) for a, b in e2e.runs(ink, 3)]


def start(h, level, *args):
    h.starts += 1
    app = Designer(h, list(args) + ["--design", level],
                   os.path.join(h.artifacts, "zeph_%d.log" % h.starts), {})
    app.level = level
    h.apps.append(app)
    app.wait_ready()
    return app


def copy_level(h, name="level"):
    source = os.path.join(h.options["--levels"], LEVEL)
    target = h.path(name)
    shutil.copyfile(source, target)
    return target


def level_with(h, name, extra_charges):
    """A copy of the course level with more charges, (x, y, charge) each, after its own."""
    doc = h.export_level(copy_level(h, name + ".source"))
    slots = [i for i, c in enumerate(doc["charges"]) if c["charge"] == 0]
    for slot, (x, y, q) in zip(slots, extra_charges):
        doc["charges"][slot] = {"x": x, "y": y, "charge": q,
                                "radius": int((abs(q + 120) // 150) ** 0.5)}
    return h.import_level(name, doc)


def flow_drag(h):
    level = copy_level(h)
    original = contents(level)
    app = start(h, level)
    moved = (600, 300)
    app.drag(CHARGE, moved)
    app.wait_modified(True)
    h.shot("dragged_selected")
    app.save()
    expected = patched(patched(original, charge_record(0), 0, moved[0]), charge_record(0), 1,
                       moved[1])
    expect_same(contents(level), expected, "the file after the drag")

    # Nine nudges of the selected charge: 5 x 1 px right, 4 x 10 px down.
    for _ in range(5):
        app.key("Right")
    for _ in range(4):
        app.key("shift+Down")
    edited = patched(patched(original, charge_record(0), 0, moved[0] + 5), charge_record(0), 1,
                     moved[1] + 40)
    app.wait_modified(True)
    h.shot("history_ten_steps")
    app.save()
    expect_same(contents(level), edited, "the file after ten steps")

    for _ in range(10):
        app.key("ctrl+z")
    app.wait_modified(True)
    h.shot("ten_undone")
    app.save()
    expect_same(contents(level), original, "the file after ten undos")
    # The drag was one step: nothing is left to undo.
    app.key("ctrl+z")
    time.sleep(0.5)
    if app.modified():
        e2e.fail("an eleventh undo changed the level: the drag was more than one step")
    for _ in range(10):
        app.key("ctrl+shift+z")
    app.wait_modified(True)
    app.save()
    expect_same(contents(level), edited, "the file after ten redos")
    app.kill()


def flow_tiny(h):
    tiny = (300, 600)
    level = level_with(h, "tiny", [(tiny[0], tiny[1], 10)])
    original = contents(level)
    if ints(original, charge_record(1))[6:8] != [0, 10]:
        e2e.fail("the fixture's charge of value 10: %s" % ints(original, charge_record(1)))
    app = start(h, level)
    app.click(tiny[0] + 3, tiny[1] + 2)
    shot = h.shot("tiny_selected")
    sx, sy = app.screen(*tiny)
    h.shot("tiny_selected_close", box=(sx - 60, sy - 40, 120, 80))
    if not app.property_fields(shot):
        e2e.fail("no properties shown after the click on the charge (%s)" % shot.path)
    app.key("Delete")
    app.wait_modified(True)
    app.save()
    expected = patched(original, charge_record(1), 7, 0)
    expect_same(contents(level), expected, "the file after the charge of 10 was deleted")
    app.kill()


def flow_start_x(h):
    level = copy_level(h)
    original = contents(level)
    app = start(h, level)
    app.click(START[0] + 7, START[1])
    shot = h.shot("start_selected")
    fields = app.property_fields(shot)
    if len(fields) < 7:
        e2e.fail("the start point's panel shows %d inputs, expected 7 (%s)" %
                 (len(fields), shot.path))
    top, bottom = fields[0]
    e2e.xdotool("mousemove", app.right_of_field(), (top + bottom) // 2)
    e2e.xdotool("click", "1")
    e2e.xdotool("key", "ctrl+a")
    e2e.xdotool("type", "--delay", "10", "140")
    e2e.xdotool("key", "Return")
    app.wait_modified(True)
    app.wait_probes("start_moved", [(140, START[1], MARKER, "the particle's marker"),
                                    (START[0], START[1], WHITE, "the old start point")])
    app.save()
    expect_same(contents(level), patched(original, 0, 0, 140), "the file after x = 140")
    app.kill()


def flow_full(h):
    extra = [(100 + 60 * (i % 14), 60 + 50 * (i // 14), 1000 if i % 2 else -1000)
             for i in range(58)]
    level = level_with(h, "full", extra)
    app = start(h, level)
    app.click(*extra[0][:2])
    app.key("ctrl+d")
    app.wait_modified(True)
    app.save()
    full = contents(level)
    used = sum(1 for slot in range(60) if ints(full, charge_record(slot))[7] != 0)
    if used != 60:
        e2e.fail("the saved level holds %d charges, expected 60" % used)
    h.shot("sixty_charges")

    app.key("ctrl+d")
    refused = h.shot("sixty_first_refused")
    shot = e2e.Screenshot()
    rows = app.palette_buttons(shot)
    if len(rows) < 5:
        e2e.fail("found %d texts in the palette, expected its title and 4 tools (%s)" %
                 (len(rows), refused.path))
    x, _, _, _ = e2e.geometry(app.main)
    top, bottom = rows[2]
    e2e.xdotool("mousemove", (x + app.origin[0]) // 2, (top + bottom) // 2)
    e2e.xdotool("click", "1")
    app.click(800, 650)
    app.click(820, 680)
    time.sleep(1)
    h.shot("palette_refused")
    if app.modified():
        e2e.fail("the 61st charge changed the level (%r)" % app.title_text())
    app.save()
    expect_same(contents(level), full, "the file after the 61st charge was refused")
    app.kill()


def store_files(h):
    found = []
    for root, _, files in os.walk(h.runs_store()):
        found += [os.path.join(root, f) for f in files]
    return sorted(found)


def flow_test_play(h):
    level = copy_level(h)
    original = contents(level)
    before = store_files(h)
    app = start(h, level)
    app.click(*CHARGE)
    app.key("Escape")
    idle = e2e.Screenshot()
    app.key("F5")
    e2e.xdotool("keydown", "Right")
    app.wait_screen("test_run", lambda s: app.pixel(s, START[0], START[1]) !=
                    app.pixel(idle, START[0], START[1]) or
                    e2e.differs(app.pixel(s, START[0] + 30, START[1]),
                                app.pixel(idle, START[0] + 30, START[1])) > 0)
    time.sleep(1.5)
    h.shot("test_run_later")
    # Stopped with the arrow still held: the thrust it set is the run's, not the level's.
    app.key("Escape")
    e2e.xdotool("keyup", "Right")
    app.wait_probes("after_test_run", [(CHARGE[0], CHARGE[1], BLUE, "the charge")])
    if app.modified():
        e2e.fail("the test run modified the level (%r)" % app.title_text())
    app.key("ctrl+z")
    time.sleep(0.5)
    if app.modified():
        e2e.fail("the test run left a step to undo (%r)" % app.title_text())
    app.save()
    expect_same(contents(level), original, "the file after a test run")
    if store_files(h) != before:
        e2e.fail("the test run wrote the runs store: %s" % store_files(h))
    app.kill()


def flow_read_only(h):
    folder = h.path("installed")
    os.mkdir(folder)
    level = os.path.join(folder, "level")
    shutil.copyfile(os.path.join(h.options["--levels"], LEVEL), level)
    original = open(level, "rb").read()
    # The folder alone is read-only, as an installed course's is; the file keeps its mode.
    os.chmod(folder, 0o555)
    try:
        app = start(h, level)
        title = app.title_text()
        if "(読み取り専用)" not in title:
            e2e.fail("the title of a read-only level: %r" % title)
        app.click(*CHARGE)
        app.key("Right")
        h.shot("read_only")
        app.key("ctrl+s")
        box = app.message_box()
        app.answer(box, "Return")
        others = e2e.wait_for("the Save As dialog", lambda: [
            w for w in e2e.windows("") if w != app.main and e2e.geometry(w)[2] > 200])
        app.focus_window(others[0])
        e2e.xdotool("key", "Escape")
        app.wait_closed(others[0], "the Save As dialog")
        if open(level, "rb").read() != original:
            e2e.fail("the read-only level was written")
        app.kill()
    finally:
        os.chmod(folder, 0o755)


def flow_english(h):
    level = copy_level(h)
    app = start(h, level, "--lang", "en")
    if not app.title_text().endswith(" - Zeph Level Editor"):
        e2e.fail("the English title: %r" % app.title_text())
    app.click(*CHARGE)
    app.key("Right")
    app.wait_modified(True)
    h.shot("english_selected")
    app.click(START[0] + 7, START[1])
    h.shot("english_start")
    app.key("F5")
    app.wait_screen("english_test_run", lambda s: app.pixel(s, START[0], START[1]) != MARKER)
    app.key("Escape")
    app.wait_probes("english_after_run", [(START[0], START[1], MARKER, "the particle's marker")])
    if not app.title_text().startswith("level* - "):
        e2e.fail("the test run changed the modified mark: %r" % app.title_text())
    app.kill()


FLOWS = {
    "drag": flow_drag,
    "tiny": flow_tiny,
    "start_x": flow_start_x,
    "full": flow_full,
    "test_play": flow_test_play,
    "read_only": flow_read_only,
    "english": flow_english,
}


def flow(h):
    FLOWS[h.options["--flow"]](h)


if __name__ == "__main__":
    e2e.main(flow, extra_options=["--flow", "--levels"])
