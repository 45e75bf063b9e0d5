#!/usr/bin/python3
"""Runs kept and replayed: a level played in the window with the right arrow held to "Clear!",
the run found in the runs store (its dated file, best.keys and last.keys), the same key file
through zeph-cli run (the same end message) and through `zeph --replay` (the same box over the
same pixels); then a "Game Over" run replayed from last.keys; then a runs store that cannot be
written, which costs the player nothing but one line on stderr."""

import os
import shutil
import subprocess
import tempfile

import zeph_e2e as e2e
from zeph_e2e import BLACK, GREEN, RED

CLEAR_LEVEL = e2e.level(start=(100, 300), start_v=(30, 0), goal=(400, 300, 20))
PULL_LEVEL = e2e.level(start=(100, 300), charges=[(300, 300, -50000, 18)])
FIELD = (1000, 750)


def start_run(app):
    app.key("F5")
    app.wait_probes("running", [(90, 300, e2e.WHITE, "start marker gone once the run started")],
                    10)


def play(app, name, hold_right):
    """F5 and, if asked, the right arrow held until the end box; returns (screenshot, box
    geometry) taken while the box is up, then answers it."""
    start_run(app)
    if hold_right:
        e2e.xdotool("keydown", "Right")
    try:
        box = app.message_box(40)
    finally:
        if hold_right:
            e2e.xdotool("keyup", "Right")
    kind = "information" if name.startswith("clear") else "warning"
    shot = app.wait_box_icon(name, box, kind)
    geometry = e2e.geometry(box)
    app.answer(box, "Return")
    return shot, geometry


def replay(h, keys, level, name, popen=None):
    """zeph --replay: the run starts by itself; returns the box's screenshot and geometry."""
    app = h.start("--replay", keys, level, popen=popen)
    box = app.message_box(40)
    kind = "information" if name.startswith("clear") else "warning"
    shot = app.wait_box_icon(name, box, kind)
    geometry = e2e.geometry(box)
    app.answer(box, "Return")
    return app, shot, geometry


def field_pixels(app, shot, boxes):
    """The field's pixels outside the given screen rectangles, by field position."""
    covered = []
    for x, y, w, hh in boxes:
        covered.append((x - app.origin[0], y - app.origin[1], w, hh))
    out = {}
    for fy in range(FIELD[1]):
        row = [(bx, bw) for bx, by, bw, bh in covered if by <= fy < by + bh]
        for fx in range(0, FIELD[0]):
            if any(bx <= fx < bx + bw for bx, bw in row):
                continue
            out[(fx, fy)] = app.pixel(shot, fx, fy)
    return out


def compare_pictures(played_app, played, replayed_app, replayed, what):
    """The same path, status line and scene behind the two boxes."""
    shot_a, box_a = played
    shot_b, box_b = replayed
    boxes = [box_a, box_b]
    a = field_pixels(played_app, shot_a, boxes)
    b = field_pixels(replayed_app, shot_b, boxes)
    differing = [p for p in a if a[p] != b.get(p)]
    if differing:
        e2e.fail("%s: %d field pixels differ between the played run (%s) and its replay (%s), "
                 "first %s" % (what, len(differing), shot_a.path, shot_b.path, differing[:5]))
    path = [p for p, rgb in a.items() if rgb not in (e2e.WHITE, GREEN, RED, BLACK)]
    if len(path) < 100:
        e2e.fail("%s: hardly a path behind the box (%d pixels, %s)" % (what, len(path),
                                                                       shot_a.path))


def level_folder(h, before):
    """The one folder of the runs store that the last run added."""
    folders = sorted(set(os.listdir(h.runs_store())) - set(before))
    if len(folders) != 1 or len(folders[0]) != 64 or \
            any(c not in "0123456789abcdef" for c in folders[0]):
        e2e.fail("the runs store holds %r after a run (before %r)" %
                 (os.listdir(h.runs_store()), before))
    return os.path.join(h.runs_store(), folders[0])


def run_names(folder):
    """The names in a level folder of the runs store, but its lock file's."""
    return sorted(n for n in os.listdir(folder) if n != ".lock")


def notes(path):
    with open(path) as f:
        lines = f.read().splitlines()
    return [line for line in lines if line.startswith("# ")]


def result_of(path):
    results = [n[len("# result "):] for n in notes(path) if n.startswith("# result ")]
    if len(results) != 1:
        e2e.fail("%s holds %d results: %r" % (path, len(results), notes(path)))
    return results[0]


def snapshot(folder):
    out = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            p = os.path.join(root, name)
            st = os.lstat(p)
            data = b""
            if os.path.isfile(p):
                with open(p, "rb") as f:
                    data = f.read()
            out[os.path.relpath(p, folder)] = (st.st_mode, st.st_mtime_ns, data)
    return out


def cleared_then_replayed(h, clear_path):
    app = h.start(clear_path)
    played = play(app, "clear_played", True)
    app.quit()
    folder = level_folder(h, [])
    names = run_names(folder)
    if len(names) != 3 or names[1:] != ["best.keys", "last.keys"] or \
            not names[0].endswith(".keys") or names[0][8] != "-" or names[0][15] != "_":
        e2e.fail("the runs of the cleared level: %r" % names)
    last = os.path.join(folder, "last.keys")
    message = result_of(last)
    if not message.startswith("Clear! おめでとう  ﾀｲﾑ : ") or not message.endswith("秒"):
        e2e.fail("last.keys records %r" % message)
    if notes(last)[0] != "# level " + os.path.basename(folder):
        e2e.fail("last.keys names another level: %r" % notes(last))
    listed = h.cli_run_command("runs", clear_path)
    if os.path.join(folder, names[0]) not in listed:
        e2e.fail("zeph-cli runs does not list the dated run:\n%s" % listed)
    out = h.cli_run(clear_path, "--keys", last)
    if out != message + "\n":
        e2e.fail("zeph-cli run of last.keys prints %r, the window showed %r" % (out, message))

    replay_app, shot, geometry = replay(h, last, clear_path, "clear_replayed")
    compare_pictures(app, played, replay_app, (shot, geometry), "Clear!")
    replay_app.quit()
    if run_names(folder) != names:
        e2e.fail("the replay was recorded: %r" % run_names(folder))
    return folder


def game_over_then_replayed(h, pull_path):
    before = os.listdir(h.runs_store())
    app = h.start(pull_path)
    played = play(app, "over_played", False)
    app.quit()
    folder = level_folder(h, before)
    if run_names(folder) != ["last.keys"]:
        e2e.fail("a Game Over run is kept as last.keys alone: %r" % run_names(folder))
    last = os.path.join(folder, "last.keys")
    if result_of(last) != "Game Over":
        e2e.fail("last.keys records %r" % result_of(last))
    out = h.cli_run(pull_path, "--keys", last)
    if out != "Game Over\n":
        e2e.fail("zeph-cli run of last.keys prints %r" % out)
    replay_app, shot, geometry = replay(h, last, pull_path, "over_replayed")
    compare_pictures(app, played, replay_app, (shot, geometry), "Game Over")
    replay_app.quit()


def unprivileged_setup(h, clear_path):
    """A scratch tree for zeph as the user nobody, with a copy of the runs store that this user
    can read but not write (root writes anywhere, so a read-only folder needs another user).
    None when nobody cannot run the build's program (a build folder others cannot enter)."""
    import pwd
    nobody = pwd.getpwnam("nobody")
    probe = subprocess.run(["test", "-x", h.zeph, "-a", "-r", clear_path], user=nobody.pw_uid,
                           group=nobody.pw_gid, extra_groups=[])
    if probe.returncode != 0:
        return None
    base = tempfile.mkdtemp(prefix="zeph-e2e-nobody-")
    os.chmod(base, 0o755)
    env = dict(h.gui_env)
    for name in ("work", "config", "runtime"):
        path = os.path.join(base, name)
        os.mkdir(path, 0o700)
        os.chown(path, nobody.pw_uid, nobody.pw_gid)
    shutil.copytree(h.data, os.path.join(base, "data"))
    auth = os.path.join(base, "Xauthority")
    shutil.copyfile(os.environ["XAUTHORITY"], auth)
    os.chmod(auth, 0o644)
    env.update(HOME=os.path.join(base, "work"), XDG_CONFIG_HOME=os.path.join(base, "config"),
               XDG_RUNTIME_DIR=os.path.join(base, "runtime"), XAUTHORITY=auth,
               XDG_DATA_HOME=os.path.join(base, "data"))
    popen = dict(user=nobody.pw_uid, group=nobody.pw_gid, extra_groups=[], env=env,
                 cwd=os.path.join(base, "work"))
    return base, popen, os.path.join(base, "data", "zeph", "runs")


def read_only_store(h, clear_path):
    if os.geteuid() == 0:
        setup = unprivileged_setup(h, clear_path)
        if setup is None:
            print("note: the read-only store is not checked: the user nobody cannot run %s" %
                  h.zeph)
            return
        base, popen, store = setup
    else:
        base, popen, store = None, None, h.runs_store()
    for root, dirs, _ in os.walk(store):
        for d in dirs + ["."]:
            os.chmod(os.path.join(root, d), 0o555)
    try:
        before = snapshot(store)
        app = h.start(clear_path, popen=popen)
        play(app, "clear_read_only", True)
        app.wait_probes("read_only_after_box", [(100, 300, BLACK, "particle on its start point"),
                                                (400, 300, GREEN, "goal")])
        app.expect_no_window("Zeph", 1.0)
        app.quit(quiet=False)
        with open(app.log_path) as f:
            lines = f.read().splitlines()
        if len(lines) != 1 or not lines[0].startswith("zeph: the run is not kept: ") or \
                not lines[0].endswith(": cannot be written: permission denied"):
            e2e.fail("a store that cannot be written should cost one line, zeph wrote %r" % lines)
        if snapshot(store) != before:
            e2e.fail("the read-only runs store changed")
    finally:
        for root, dirs, _ in os.walk(store):
            for d in dirs + ["."]:
                os.chmod(os.path.join(root, d), 0o755)
        if base is not None:
            shutil.rmtree(base, ignore_errors=True)


def flow(h):
    clear_path = h.import_level("straight_to_goal", CLEAR_LEVEL)
    pull_path = h.import_level("pulled_in", PULL_LEVEL)
    h.write_lock(1)
    os.chmod(h.cwd, 0o755)
    os.chmod(h.scratch, 0o755)
    cleared_then_replayed(h, clear_path)
    game_over_then_replayed(h, pull_path)
    read_only_store(h, clear_path)


if __name__ == "__main__":
    e2e.main(flow)
