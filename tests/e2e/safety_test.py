#!/usr/bin/python3
"""What protects a level in the real window: damaged files opened from the File menu give their
error box and leave the level as it was; an edited level survives File > New when the save
question is cancelled; Exit answered with いいえ leaves the file on disk as it was."""

import zeph_e2e as e2e
from zeph_e2e import BLUE, GREEN

KEPT = e2e.level(goal=(850, 200, 25), charges=[(300, 300, 50000, 18)])
LEVEL_PROBES = [
    (300, 300, BLUE, "the level's charge"),
    (850, 200, GREEN, "the level's goal"),
]
ADDED_PROBES = [(500, 300, BLUE, "the charge placed after opening")]

# Four header bytes, the particle and the goal, then the charge records end after 2.5 records.
TRUNCATED = bytes([0x0F, 0x10, 0, 0]) + bytes(80) + bytes(100)
# The compound-file signature over a header and sectors that make no sense.
BROKEN_COMPOUND = bytes.fromhex("D0CF11E0A1B11AE1") + bytes(range(256)) * 6


def write(h, name, data):
    path = h.path(name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


def open_broken(h, app, name, data):
    """File > Open of a damaged file: a warning box, then the level and its caption as before.
    Returns the width of the box (its text differs with the error)."""
    path = write(h, name, data)
    app.choose(e2e.MENU_FILE, e2e.FILE_ITEMS_BEFORE_RECENT.index("open"), 6)
    app.file_dialog("開く", path)
    box = app.message_box()
    app.wait_box_icon(name + "_error", box, "warning")
    width = e2e.geometry(box)[2]
    app.answer(box, "Return")
    app.wait_probes(name + "_after", LEVEL_PROBES)
    if app.title() != "kept - Zeph":
        e2e.fail("the caption after the failed open of %s is %r" % (name, app.title()))
    if read(path) != data:
        e2e.fail("opening %s changed it" % name)
    return width


def flow(h):
    path = h.import_level("kept", KEPT)
    on_disk = read(path)
    h.write_lock(0)
    app = h.start(path)
    app.wait_title("kept - Zeph")
    app.wait_probes("opened", LEVEL_PROBES)

    # "予期しないﾌｧｲﾙ形式です。" is shorter than "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。".
    truncated = open_broken(h, app, "truncated", TRUNCATED)
    broken = open_broken(h, app, "broken_compound", BROKEN_COMPOUND)
    if not truncated < broken:
        e2e.fail("the boxes for a truncated level (%d pixels wide) and a damaged compound file "
                 "(%d) do not show the two different messages" % (truncated, broken))

    # An edit, then New: the save question, answered with cancel (Esc), keeps everything.
    app.click(500, 300)
    app.dialog("点電荷", [])  # the focus is on OK: Enter takes the offered 1000
    app.wait_probes("edited", LEVEL_PROBES + ADDED_PROBES)
    app.choose(e2e.MENU_FILE, e2e.FILE_ITEMS_BEFORE_RECENT.index("new"), 6)
    question = app.message_box()
    app.wait_box_icon("save_question", question, "warning")
    app.answer(question, "Escape")
    app.wait_probes("new_cancelled", LEVEL_PROBES + ADDED_PROBES)
    if app.title() != "kept - Zeph":
        e2e.fail("the caption after the cancelled New is %r" % app.title())

    # Exit asks again; いいえ (its mnemonic N) quits without saving.
    app.choose(e2e.MENU_FILE, -1, 6)
    question = app.message_box()
    app.wait_box_icon("exit_question", question, "warning")
    app.focus_window(question)
    e2e.xdotool("key", "n")
    rc = app.wait_exit()
    if rc != 0:
        e2e.fail("zeph exited with %d after いいえ" % rc)
    app.check_quiet_log()
    if read(path) != on_disk:
        e2e.fail("the level file changed although the changes were not saved")


if __name__ == "__main__":
    e2e.main(flow)
