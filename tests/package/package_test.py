#!/usr/bin/python3
"""The Debian package as a user gets it: the desktop entry and the AppStream file validate, the
manual pages render without warnings, cpack makes the .deb with the files it should hold and
the dependencies dpkg-shlibdeps found, and the package unpacked into a scratch folder plays a
level of its course to "Clear!" with zeph-cli and the level's solution, and its zeph starts on its
own course (the levels found beside its bin folder as installed).

usage: package_test.py --build BUILD --source SOURCE"""

import argparse
import glob
import os
import subprocess
import sys
import tempfile

# How long the packaged window must keep running to count as started.
START_SECONDS = 3


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(*args, **kwargs):
    r = subprocess.run(list(args), capture_output=True, text=True, **kwargs)
    if r.returncode != 0:
        fail("%s exited with %d:\n%s%s" % (" ".join(args), r.returncode, r.stdout, r.stderr))
    return r


def expected_files(source):
    with open(os.path.join(source, "levels", "course.txt")) as f:
        course = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    files = {"usr/bin/zeph", "usr/bin/zeph-cli", "usr/share/applications/zeph.desktop",
             "usr/share/metainfo/io.github.zeph_game.Zeph.metainfo.xml",
             "usr/share/man/man6/zeph.6.gz", "usr/share/man/man1/zeph-cli.1.gz",
             "usr/share/zeph/levels/course.txt"}
    files |= {"usr/share/icons/hicolor/%dx%d/apps/zeph.png" % (s, s)
              for s in (16, 24, 32, 48, 64, 128, 256)}
    files |= {"usr/share/zeph/levels/" + stem for stem in course}
    return files, course


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    source = os.path.abspath(args.source)

    run("desktop-file-validate", os.path.join(source, "resources", "zeph.desktop"))
    run("appstreamcli", "validate", "--no-net",
        os.path.join(source, "packaging", "io.github.zeph_game.Zeph.metainfo.xml"))
    for page in ("zeph.6", "zeph-cli.1"):
        r = subprocess.run(["man", "--warnings", "-l", os.path.join(source, "packaging", page)],
                           capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80"))
        if r.returncode != 0 or r.stderr.strip():
            fail("man %s: %s" % (page, r.stderr))

    with tempfile.TemporaryDirectory(prefix="zeph-package-") as tmp:
        run("cpack", "-G", "DEB", "-B", tmp, "--config",
            os.path.join(os.path.abspath(args.build), "CPackConfig.cmake"))
        debs = glob.glob(os.path.join(tmp, "zeph_*_amd64.deb"))
        if len(debs) != 1:
            fail("cpack made %r" % os.listdir(tmp))
        deb = debs[0]

        listing = run("dpkg-deb", "-c", deb).stdout.splitlines()
        files = {line.split()[5].lstrip("./") for line in listing if not line.startswith("d")}
        wanted, course = expected_files(source)
        if files != wanted:
            fail("the package holds %s; missing %s, unexpected %s" %
                 (len(files), sorted(wanted - files), sorted(files - wanted)))

        depends = run("dpkg-deb", "-f", deb, "Depends").stdout
        for library in ("libqt6widgets6", "libqt6gui6", "libgsf-1-114", "libx11-6", "libc6"):
            if library not in depends:
                fail("Depends has no %s: %s" % (library, depends))

        root = os.path.join(tmp, "root")
        run("dpkg-deb", "-x", deb, root)
        stem = course[1]
        keys = os.path.join(source, "levels", stem + ".keys")
        with open(keys) as f:
            par = [line[len("# result "):].rstrip("\n") for line in f if line.startswith("# result ")]
        out = run(os.path.join(root, "usr", "bin", "zeph-cli"), "run",
                  os.path.join(root, "usr", "share", "zeph", "levels", stem), "--keys", keys).stdout
        if out != "".join(p + "\n" for p in par) or not out.startswith("Clear! "):
            fail("the packaged zeph-cli plays %s to %r, expected %r" % (stem, out, par))
        start_course(root, tmp)
    print("ok")


def start_course(root, tmp):
    """The packaged zeph --course, on Qt's offscreen platform with a home of its own: a course it
    cannot find ends it at once with "zeph: no course: ..."; one it finds opens a level and runs."""
    home = os.path.join(tmp, "home")
    os.makedirs(home)
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), QT_QPA_PLATFORM="offscreen")
    with subprocess.Popen([os.path.join(root, "usr", "bin", "zeph"), "--course"], cwd=home,
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True) as window:
        try:
            out, err = window.communicate(timeout=START_SECONDS)
            fail("the packaged zeph --course ended with %d:\n%s%s" % (window.returncode, out, err))
        except subprocess.TimeoutExpired:
            window.terminate()
            window.communicate()


if __name__ == "__main__":
    main()
