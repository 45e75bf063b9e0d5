#!/usr/bin/python3
"""Placing a point charge and taking it back in the real window: lift the edit lock, click in the
field in point-charge mode, type a charge into the dialog, confirm, see the charge drawn; Ctrl+Z
frees its slot again and a second Ctrl+Z brings it back; a right click deletes it."""

import zeph_e2e as e2e
from zeph_e2e import BLUE, RED, WHITE

CHARGE = [(400, 400, RED, "the charge's centre"), (392, 400, RED, "inside the charge")]
NO_CHARGE = [(400, 400, WHITE, "no charge at its centre"),
             (392, 400, WHITE, "no charge inside")]


def flow(h):
    h.write_lock(0)
    app = h.start()
    app.wait_probes("unlocked", [(970, 10, BLUE, "charge-mode marker")])

    app.click(400, 400)
    app.dialog("点電荷", ["-60000"], before=e2e.CHARGE_DIALOG_TO_INPUT)
    app.wait_probes("placed", CHARGE)

    app.key("ctrl+z")
    app.wait_probes("undone", NO_CHARGE)
    app.key("ctrl+z")
    app.wait_probes("redone", CHARGE)

    app.click(400, 400, button=3)
    app.wait_probes("deleted", NO_CHARGE)
    app.key("ctrl+z")
    app.wait_probes("deletion_undone", CHARGE)
    app.kill()


if __name__ == "__main__":
    e2e.main(flow)
