"""The designer's window's course panel and clipboard (`zeph --design`), one flow per start:

- reorder: a level of a folder dragged to the end of the course panel's list rewrites the
  folder's course.txt with its comment lines where they belong; the panel in Japanese.
- paste: a charge copied in one designer's window and pasted into a second one (another level)
  is saved there, offset, beside that level's own charges.
- english: the course panel with `--lang en`; its Duplicate button asks for the name in a dialog
  titled so, and the copy is listed after the level.
"""

import os
import shutil
import time

import zeph_e2e as e2e
import designer_test as designer

LIST = "# my course\n\n# the first one\na\nb\n# then\nc\n"
REORDERED = "# my course\n\nb\n# then\nc\n# the first one\na\n"


class SecondDesigner(designer.Designer):
    """A designer's window started while another is open: found as the window of the title
    that is not the other's."""

    def __init__(self, h, args, log_path, popen, others):
        self.others = others
        super().__init__(h, args, log_path, popen)

    def wait_ready(self):
        def found():
            self.alive()
            ws = [w for w in e2e.windows(designer.TITLE) if w not in self.others]
            return ws[0] if ws else None

        self.main = e2e.wait_for("the second designer's window", found, 30)
        self.origin = e2e.wait_for("the field at its size", self.find_field, 30)
        self.focus()


def start_second(h, level, first):
    h.starts += 1
    app = SecondDesigner(h, ["--design", level],
                         os.path.join(h.artifacts, "zeph_%d.log" % h.starts), {}, [first.main])
    app.level = level
    h.apps.append(app)
    app.wait_ready()
    return app


def make_course(h):
    folder = h.path("course")
    os.mkdir(folder)
    source = os.path.join(h.options["--levels"], designer.LEVEL)
    for name in "abc":
        shutil.copyfile(source, os.path.join(folder, name))
    with open(os.path.join(folder, "course.txt"), "w") as f:
        f.write(LIST)
    return folder


def highlighted(rgb):
    """The selection's highlight behind a row of a list (a saturated blue)."""
    return rgb[2] - rgb[0] > 80 and rgb[2] > 150


def selected_row(app, shot):
    """(top, bottom) screen rows of the highlighted row of the course list, left of the field
    and below the palette."""
    x, y, _, h = e2e.geometry(app.main)
    column = x + 30
    flags = [highlighted(shot.pixel(column, r)) for r in range(y + 150, y + h)]
    bands = [(y + 150 + a, y + 150 + b) for a, b in e2e.runs(flags, 1) if b - a >= 8]
    if not bands:
        e2e.fail("no highlighted row in the course list")
    return bands[0], column


def panel_box(app):
    x, y, _, h = e2e.geometry(app.main)
    return (x, y, app.origin[0] - x, h)


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def flow_reorder(h):
    folder = make_course(h)
    app = designer.start(h, os.path.join(folder, "a"))
    shot = e2e.Screenshot()
    (top, bottom), column = selected_row(app, shot)
    h.shot("course_panel_ja", box=panel_box(app))
    height = bottom - top + 1
    start = (column, (top + bottom) // 2)
    # Below the last of the three rows: the end of the list.
    end = (column, top + height * 4 + height // 2)
    e2e.xdotool("mousemove", *start)
    e2e.xdotool("mousedown", "1")
    for i in range(1, 25):
        e2e.xdotool("mousemove", start[0], start[1] + (end[1] - start[1]) * i // 24)
        time.sleep(0.03)
    e2e.xdotool("mouseup", "1")
    listed = os.path.join(folder, "course.txt")
    e2e.wait_for("course.txt rewritten (%r)" % read(listed), lambda: read(listed) == REORDERED)
    h.shot("course_panel_reordered", box=panel_box(app))
    app.kill()


def flow_paste(h):
    first = designer.copy_level(h, "first")
    second = designer.level_with(h, "second", [(300, 600, -1000)])
    copied = designer.start(h, first)
    copied.click(*designer.CHARGE)
    copied.key("ctrl+c")
    pasted = start_second(h, second, copied)
    pasted.key("ctrl+v")
    pasted.wait_modified(True)
    h.shot("pasted")
    pasted.save()
    charges = [c for c in h.export_level(second)["charges"] if c["charge"] != 0]
    places = sorted((c["x"], c["y"], c["charge"]) for c in charges)
    x, y = designer.CHARGE
    wanted = sorted([(x, y, 60000), (300, 600, -1000), (x + 10, y + 10, 60000)])
    if places != wanted:
        e2e.fail("the charges of the second level: %s, expected %s" % (places, wanted))
    pasted.kill()
    copied.kill()


def list_bottom(app, shot, column, row):
    """The first screen row below `row` in `column` that is neither the list's white nor its
    highlight: the list's lower edge."""
    _, y, _, h = e2e.geometry(app.main)
    for r in range(row, y + h):
        rgb = shot.pixel(column, r)
        if rgb != e2e.WHITE and not highlighted(rgb):
            return r
    e2e.fail("no lower edge of the course list")


def flow_english(h):
    folder = make_course(h)
    app = designer.start(h, os.path.join(folder, "a"), "--lang", "en")
    shot = e2e.Screenshot()
    (top, bottom), column = selected_row(app, shot)
    h.shot("course_panel_en", box=panel_box(app))
    # The Duplicate button: right of New Level, in the row of buttons under the list.
    x, _, w, _ = panel_box(app)
    e2e.xdotool("mousemove", x + w * 3 // 4, list_bottom(app, shot, column, bottom) + 18)
    e2e.xdotool("click", "1")
    dialog = e2e.wait_for("the dialog titled Duplicate",
                          lambda: (e2e.windows("^Duplicate$") or [None])[0])
    h.shot("course_duplicate_en")
    e2e.xdotool("windowfocus", "--sync", dialog)
    e2e.xdotool("key", "Return")
    listed = os.path.join(folder, "course.txt")
    copied = LIST.replace("a\nb\n", "a\na-copy\nb\n")
    e2e.wait_for("course.txt with the copy (%r)" % read(listed), lambda: read(listed) == copied)
    if read(os.path.join(folder, "a-copy"), "rb") != read(os.path.join(folder, "a"), "rb"):
        e2e.fail("the copy differs from the level")
    app.kill()


FLOWS = {
    "reorder": flow_reorder,
    "paste": flow_paste,
    "english": flow_english,
}


def flow(h):
    FLOWS[h.options["--flow"]](h)


if __name__ == "__main__":
    e2e.main(flow, extra_options=["--flow", "--levels"])
