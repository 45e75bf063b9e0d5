"""The designer's live check (`zeph --design`) on copies of course levels, one flow per start.
The answer is read from the clipboard after Ctrl+Shift+C (the test menu's copy of it):

- cleared: on 03 the first answer states the clear time of `zeph-cli solve --jobs 1 --seed 1
  --raw`, then the key count and the leeway follow; the path toggle draws over the field.
- no_keys: 01 clears without a key pressed.
- not_found: a level whose goal lies inside a red charge: no clear in the 10 s searched.
- english: the three answers with `--lang en`.
- pars: コース > パーを保存 on 02 alone in a folder writes 02.keys and 02.easy.keys, with a progress
  window while it searches; `zeph-cli course check` accepts the folder and states its par.
"""

import ctypes
import os
import re
import shutil
import time

import designer_test as d
import zeph_e2e as e2e
from zeph_e2e import WHITE

MARKER = (255, 140, 0)  # the particle's marker over the start point
CLEARED = "03-blue-pushes"
PARS = "02-one-key"
NO_KEYS = "01-first-flight"
# Where each level's particle starts.
STARTS = {CLEARED: (100, 380), NO_KEYS: (120, 380), PARS: (120, 600), "hopeless": (120, 380)}

# Seconds: the first answer comes within the pause after a change and a search of at most 10 s
# (the sanitizers' build is slower); the leeway after a forgiving search of 20 s.
ANSWER_TIMEOUT = 60
LEEWAY_TIMEOUT = 120
# The par build's searches take a minute; the grades after them less.
PARS_TIMEOUT = 200


class XSelection:
    """The text of the X clipboard, asked of its owner as any program asks it (libX11)."""

    def __init__(self):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + \
            [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            e2e.fail("cannot open the X display for the clipboard")
        self.window = x.XCreateSimpleWindow(self.display, x.XDefaultRootWindow(self.display), 0,
                                            0, 1, 1, 0, 0, 0)
        self.clipboard = x.XInternAtom(self.display, b"CLIPBOARD", 0)
        self.utf8 = x.XInternAtom(self.display, b"UTF8_STRING", 0)
        self.property = x.XInternAtom(self.display, b"ZEPH_E2E_CLIPBOARD", 0)

    def text(self, timeout=5):
        """The clipboard's text, or None when its owner does not answer."""
        x = self.x
        x.XConvertSelection(self.display, self.clipboard, self.utf8, self.property,
                            self.window, 0)
        x.XFlush(self.display)
        event = (ctypes.c_long * 24)()
        selection_notify = 31
        end = time.time() + timeout
        while time.time() < end:
            while x.XPending(self.display):
                x.XNextEvent(self.display, event)
                if ctypes.c_int.from_buffer(event).value != selection_notify:
                    continue
                # XSelectionEvent: type, serial, send_event, display, requestor, selection,
                # target, property, time; each a long's width here.
                if event[7] == 0:
                    return None
                kind = ctypes.c_ulong()
                bits = ctypes.c_int()
                items = ctypes.c_ulong()
                after = ctypes.c_ulong()
                data = ctypes.c_void_p()
                x.XGetWindowProperty(self.display, self.window, self.property, 0, 1 << 16, 1, 0,
                                     ctypes.byref(kind), ctypes.byref(bits), ctypes.byref(items),
                                     ctypes.byref(after), ctypes.byref(data))
                if not data.value:
                    return None
                text = ctypes.string_at(data.value, items.value).decode("utf-8")
                x.XFree(data)
                return text
            time.sleep(0.02)
        return None


class Designer(d.Designer):
    """zeph --design, found as the designer's flows find it, once the particle shows."""

    def find_field(self):
        """The field's origin once the particle's marker shows on the start point."""
        self.alive()
        sx, sy = self.start
        return d.find_field_origin(
            self.main, lambda s, left, top: s.pixel(left + sx, top + sy) == MARKER)

    def live_answer(self):
        self.key("ctrl+shift+c")
        return self.selection.text()

    def wait_answer(self, what, predicate, timeout=ANSWER_TIMEOUT):
        said = [None]

        def ok():
            said[0] = self.live_answer()
            return said[0] is not None and predicate(said[0])

        try:
            e2e.wait_for(what, ok, timeout, interval=0.3)
        except e2e.Failure:
            e2e.fail("%s: the live check says %r" % (what, said[0]))
        return said[0]


def start(h, level, name, *args):
    h.starts += 1
    app = Designer.__new__(Designer)
    app.start = STARTS[name]
    app.selection = h.selection
    Designer.__init__(app, h, list(args) + ["--design", level],
                      os.path.join(h.artifacts, "zeph_%d.log" % h.starts), {})
    h.apps.append(app)
    app.wait_ready()
    return app


def copy_level(h, name, folder=None):
    target = os.path.join(folder, name) if folder else h.path(name)
    shutil.copyfile(os.path.join(h.options["--levels"], name), target)
    return target


def hopeless_level(h):
    """01 with its goal shrunk inside a strong red charge."""
    doc = h.export_level(copy_level(h, NO_KEYS))
    goal = doc["goal"]
    goal["radius"] = 10
    doc["charges"][0] = {"x": goal["x"], "y": goal["y"], "charge": -100000, "radius": 60}
    return h.import_level("hopeless", doc)


def cli_clear_time(h, level):
    """The clear time zeph-cli's first plan of one job from seed 1 states: "24.0734"."""
    said = h.cli_run_command("solve", "--jobs", "1", "--seed", "1", "--raw", level)
    found = re.search(r"ﾀｲﾑ : ([0-9.]+)秒", said)
    if not found:
        e2e.fail("zeph-cli solve found no clear: %r" % said)
    return found.group(1)


def field_box(app):
    x, y = app.origin
    return (x, y, 1000, 750)


def changed_pixels(a, b, box):
    x, y, w, h = box
    return sum(1 for r in range(y, y + h, 2) for c in range(x, x + w, 2)
               if a.pixel(c, r) != b.pixel(c, r))


def flow_cleared(h):
    level = copy_level(h, CLEARED)
    expected = cli_clear_time(h, level)
    app = start(h, level, CLEARED)
    first = app.wait_answer("the first answer", lambda t: t.startswith("クリアできます"))
    want = "クリアできます  %s秒（最初に見つかった走り）" % expected
    if not first.startswith(want):
        e2e.fail("the live check says %r, zeph-cli solve %r" % (first, want))
    h.shot("cleared_ja")
    full = app.wait_answer("the key count and the leeway", lambda t: "余裕" in t, LEEWAY_TIMEOUT)
    if not re.fullmatch(re.escape(want) + r"  キー [0-9]+回  (余裕 ±[0-9]+|余裕なし)", full):
        e2e.fail("the whole answer: %r" % full)
    before = h.shot("keys_leeway_ja")
    # テスト(&T) > the path toggle (&W).
    app.key("alt+t")
    time.sleep(0.5)
    e2e.xdotool("key", "w")
    time.sleep(1)
    app.focus()
    after = h.shot("path_ja")
    drawn = changed_pixels(before, after, field_box(app))
    if drawn < 50:
        e2e.fail("the path toggle changed %d sampled field pixels (%s)" % (drawn, after.path))
    # A change: the answer goes back to checking, then comes again.
    app.click(470, 460)
    app.key("Right")
    h.shot("checking_ja")
    app.wait_answer("the answer after a change", lambda t: t.startswith("クリアできます"))
    h.shot("cleared_again_ja")
    app.kill()


def flow_no_keys(h):
    app = start(h, copy_level(h, NO_KEYS), NO_KEYS)
    said = app.wait_answer("the answer on 01", lambda t: t != "確認中…")
    if said != "キーを押さなくてもクリアします":
        e2e.fail("the live check on 01 says %r" % said)
    h.shot("no_keys_ja")
    app.kill()


def flow_not_found(h):
    app = start(h, hopeless_level(h), "hopeless")
    said = app.wait_answer("the answer on a level without a clear", lambda t: t != "確認中…")
    if said != "クリアは見つかっていません（10 秒探しました）":
        e2e.fail("the live check on a level without a clear says %r" % said)
    h.shot("not_found_ja")
    app.kill()


def flow_english(h):
    level = copy_level(h, CLEARED)
    expected = cli_clear_time(h, level)
    app = start(h, level, CLEARED, "--lang", "en")
    want = "Can be cleared  %s s (the first run found)" % expected
    first = app.wait_answer("the first answer", lambda t: t.startswith("Can be"))
    if not first.startswith(want):
        e2e.fail("the live check says %r, zeph-cli solve %r" % (first, want))
    h.shot("cleared_en")
    full = app.wait_answer("the key count and the leeway", lambda t: "leeway" in t,
                           LEEWAY_TIMEOUT)
    if not re.fullmatch(re.escape(want) + r"  keys [0-9]+  (leeway ±[0-9]+|no leeway)", full):
        e2e.fail("the whole answer: %r" % full)
    h.shot("keys_leeway_en")
    app.kill()

    app = start(h, copy_level(h, NO_KEYS), NO_KEYS, "--lang", "en")
    said = app.wait_answer("the answer on 01", lambda t: t != "Checking…")
    if said != "Clears without a key pressed":
        e2e.fail("the live check on 01 says %r" % said)
    h.shot("no_keys_en")
    app.kill()

    app = start(h, hopeless_level(h), "hopeless", "--lang", "en")
    said = app.wait_answer("the answer without a clear", lambda t: t != "Checking…")
    if said != "No clear found (searched 10 s)":
        e2e.fail("the live check on a level without a clear says %r" % said)
    h.shot("not_found_en")
    app.kill()


def flow_pars(h):
    folder = h.path("course")
    os.mkdir(folder)
    level = copy_level(h, PARS, folder)
    app = start(h, level, PARS)
    # コース(&C) > パーを保存(&P).
    app.key("alt+c")
    time.sleep(0.5)
    e2e.xdotool("key", "p")
    progress = app.wait_window("パーを保存")
    time.sleep(1)
    h.shot("pars_progress_ja")

    def the_message():
        app.alive()
        return [w for w in e2e.windows("^パーを保存$") if w != progress] or None

    box = e2e.wait_for("the par build's message", the_message, PARS_TIMEOUT)[0]
    h.shot("pars_done_ja")
    app.answer(box, "Return")
    for name in (PARS + ".keys", PARS + ".easy.keys"):
        if not os.path.isfile(os.path.join(folder, name)):
            e2e.fail("%s was not written: %s" % (name, sorted(os.listdir(folder))))
    check = e2e.run(h.cli, "course", "check", folder, env=h.env, check=False)
    if check.returncode != 0:
        e2e.fail("zeph-cli course check refused the pars: %s" % check.stdout)
    if not re.search(r"%s: ok, par [0-9.]+ s" % re.escape(PARS), check.stdout):
        e2e.fail("zeph-cli course check states no par: %r" % check.stdout)
    app.kill()


FLOWS = {
    "pars": flow_pars,
    "cleared": flow_cleared,
    "no_keys": flow_no_keys,
    "not_found": flow_not_found,
    "english": flow_english,
}


def flow(h):
    h.selection = XSelection()
    FLOWS[h.options["--flow"]](h)


if __name__ == "__main__":
    e2e.main(flow, extra_options=["--flow", "--levels"])
