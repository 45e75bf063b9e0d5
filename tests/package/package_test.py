#!/usr/bin/python3
"""The Debian package as a user gets it: the three desktop entries (the game, `zeph --course`,
the level editor, `zeph --design %f`, and the classic window, `zeph %f`, none with a MIME type,
each with keywords) and the AppStream file
validate, its launchable being the game's entry, the manual pages render without warnings in the
C locale and in a UTF-8 one, each Japanese menu name in them with its romanisation beside it,
cpack makes the .deb with the files it should hold, the dependencies dpkg-shlibdeps found and
the Japanese font, lintian (pedantic, with its informational tags; its output is printed) finds
no error, no warning and no tag of hardening in it, the license is MIT in the metadata and in
the machine-readable copyright file, the changelog's latest version is the package's, and the
package unpacked into a scratch folder passes the same checks of its desktop entries and
launchable, holds every course level's par solution and forgiving plan as in the source, plays
a level of its course to "Clear!" with zeph-cli and the installed solution, and its zeph starts
on its own course (the levels found beside its games folder as installed). The build's levels
folder has the same key files beside its levels.

usage: package_test.py --build BUILD --source SOURCE"""

import argparse
import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
import xml.etree.ElementTree as ElementTree

# How long the packaged window must keep running to count as started.
START_SECONDS = 3
# Where a game's programs are installed.
PROGRAMS = "usr/games"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(*args, **kwargs):
    r = subprocess.run(list(args), capture_output=True, text=True, **kwargs)
    if r.returncode != 0:
        fail("%s exited with %d:\n%s%s" % (" ".join(args), r.returncode, r.stdout, r.stderr))
    return r


METAINFO = "io.github.zeph_game.Zeph.metainfo.xml"
# Each desktop entry with the command line it starts.
DESKTOP_ENTRIES = {"zeph.desktop": "zeph --course", "zeph-editor.desktop": "zeph --design %f",
                   "zeph-classic.desktop": "zeph %f"}
GAME_ENTRY = "zeph.desktop"
DEP5_FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# A run of kana, kanji or half-width katakana: what a terminal without a CJK font cannot show.
JAPANESE = re.compile(r"[\u3040-\u30ff\u3400-\u9fff\uff61-\uff9f]+")


def render_manual_page(page, locale, width):
    """The page as man shows it in `locale`; fails on any warning of troff or man."""
    env = dict(os.environ, LANG=locale, LC_ALL=locale, MANWIDTH=str(width))
    r = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                       encoding="utf-8", errors="replace", env=env)
    if r.returncode != 0 or r.stderr.strip():
        fail("LANG=%s man --warnings -l %s: %s" % (locale, page, r.stderr))
    return r.stdout


def ascii_fold(text):
    return unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()


def check_manual_page(page):
    """No warnings in the C locale (the ASCII device, no kanji) nor in a UTF-8 one, each at the
    width of a terminal. Rendered on one long line per paragraph, every Japanese name in the UTF-8
    page is followed by its romanisation in parentheses, "名前 (Romaji, English)", and the C page
    holds each romanisation (without its long-vowel marks) and no Japanese."""
    for locale in ("C", "C.UTF-8"):
        render_manual_page(page, locale, 80)
    utf8 = " ".join(render_manual_page(page, "C.UTF-8", 1000).split())
    plain = " ".join(render_manual_page(page, "C", 1000).split())
    names = JAPANESE.findall(utf8)
    romanised = re.findall(JAPANESE.pattern + r" \(([^,()]+), [^()]+\)", utf8)
    if len(romanised) != len(names):
        fail("%s: of the Japanese names %s only %s have a romanisation beside them" %
             (page, names, romanised))
    for romanisation in romanised:
        if ascii_fold(romanisation) not in plain:
            fail("%s in the C locale lacks %r" % (page, ascii_fold(romanisation)))
    if not plain.isascii():
        fail("%s in the C locale is not plain ASCII: %r" % (page, plain))


def desktop_entry(path):
    """The keys of the [Desktop Entry] group, each once."""
    fields, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]":
                key, _, value = line.partition("=")
                key = key.strip()
                if key in fields:
                    fail("%s: %s twice" % (path, key))
                fields[key] = value.strip()
    return fields


def check_desktop_entries(folder):
    """Each entry validates, starts its command line and claims no MIME type (a level has no
    extension and the compound-file signature that office documents have: a claim would offer
    Zeph for every old .doc)."""
    for name, command in DESKTOP_ENTRIES.items():
        path = os.path.join(folder, name)
        run("desktop-file-validate", path)
        fields = desktop_entry(path)
        if fields.get("Exec") != command:
            fail("%s starts %r, not %r" % (path, fields.get("Exec"), command))
        if "MimeType" in fields:
            fail("%s claims the MIME types %r" % (path, fields["MimeType"]))
        # Keywords for a desktop's search, in the entry's language and translated.
        keywords = {key: value for key, value in fields.items() if key.startswith("Keywords")}
        if len(keywords) != 2 or "Keywords" not in keywords or \
                not all(value.rstrip(";") for value in keywords.values()):
            fail("%s has not one Keywords and one translated: %r" % (path, keywords))


def check_metainfo_launchable(path):
    values = [e.text for e in ElementTree.parse(path).getroot().iter("launchable")
              if e.get("type") == "desktop-id"]
    if values != [GAME_ENTRY]:
        fail("%s: the launchables are %r, not the game's %s" % (path, values, GAME_ENTRY))


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        fail("cannot read %s: %s" % (path, e.strerror))


def check_same_files(names, source_folder, folder):
    """Each file of `names` is in `folder` with the bytes it has in `source_folder`."""
    for name in names:
        if read_bytes(os.path.join(folder, name)) != read_bytes(os.path.join(source_folder, name)):
            fail("%s differs from %s" % (os.path.join(folder, name),
                                         os.path.join(source_folder, name)))


def key_files(course):
    """The par solution, the forgiving plan and the about file of each course level, named as
    beside it."""
    return sorted({stem + suffix for stem in course
                   for suffix in (".keys", ".easy.keys", ".about")})


def check_metainfo_license(path):
    value = ElementTree.parse(path).getroot().findtext("project_license")
    if value != "MIT":
        fail("%s: project_license is %r, not MIT" % (path, value))


def check_font_dependency(deb):
    """The one CJK font the dialogs are laid out with is a dependency of its own, not one of a
    choice, and no other CJK font is suggested."""
    fields = {field: run("dpkg-deb", "-f", deb, field).stdout.strip()
              for field in ("Depends", "Recommends", "Suggests")}
    depends = [item.strip() for item in fields["Depends"].split(",")]
    if "fonts-vlgothic" not in [item.split(" ")[0] for item in depends]:
        fail("Depends has no fonts-vlgothic of its own: %s" % fields["Depends"])
    for field, value in fields.items():
        for name in re.findall(r"[a-z0-9.+-]+", value):
            if name.startswith("fonts-") and name != "fonts-vlgothic":
                fail("%s names another font, %s: %s" % (field, name, value))


def dep5_paragraphs(text):
    """The paragraphs of a machine-readable copyright file as dicts of field to value (the
    continuation lines joined by newlines, without their leading space)."""
    paragraphs = []
    for block in re.split(r"\n[ \t]*\n", text.strip("\n")):
        fields, last = {}, None
        for line in block.split("\n"):
            if line.startswith((" ", "\t")) and last is not None:
                fields[last] += "\n" + line[1:]
            elif ":" in line and not line.startswith("#"):
                last, value = line.split(":", 1)
                if last in fields:
                    fail("copyright: field %s twice in one paragraph" % last)
                fields[last] = value.strip()
            else:
                fail("copyright: not a field: %r" % line)
        paragraphs.append(fields)
    return paragraphs


def check_copyright(path, license_file):
    """The copyright file in the copyright-format 1.0: a header, a Files paragraph for every file
    with its copyright and license, and that license's text, which is the text of LICENSE."""
    with open(path, encoding="utf-8") as f:
        header, *rest = dep5_paragraphs(f.read())
    if header.get("Format") != DEP5_FORMAT or not header.get("Upstream-Name"):
        fail("copyright: the header is %r" % header)
    files = [p for p in rest if "Files" in p]
    if not files or files[0]["Files"] != "*":
        fail("copyright: the first Files paragraph is not for every file: %r" % files)
    texts = {p["License"].split("\n")[0]: p["License"] for p in rest if "Files" not in p}
    for p in files:
        if "2026 the Zeph developers" not in p.get("Copyright", ""):
            fail("copyright: %s has the copyright %r" % (p["Files"], p.get("Copyright")))
        name = p.get("License", "").split("\n")[0]
        if name not in texts and "\n" not in p.get("License", ""):
            fail("copyright: the license %r of %s has no text" % (name, p["Files"]))
    name = files[0]["License"].split("\n")[0]
    body = texts.get(name, files[0]["License"]).split("\n")[1:]
    with open(license_file, encoding="utf-8") as f:
        blocks = f.read().strip("\n").split("\n\n")
    # LICENSE opens with the title and the copyright line, then the permission notice; in the
    # copyright file a line of "." stands for an empty line.
    copyright_block = next(i for i, b in enumerate(blocks) if b.startswith("Copyright (c) "))
    wanted = "\n.\n".join(blocks[copyright_block + 1:])
    if "\n".join(body) != wanted:
        fail("copyright: the text of license %s is not that of LICENSE:\n%s" %
             (name, "\n".join(body)))


def expected_files(source):
    with open(os.path.join(source, "levels", "course.txt")) as f:
        course = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    files = {PROGRAMS + "/zeph", PROGRAMS + "/zeph-cli",
             "usr/share/metainfo/io.github.zeph_game.Zeph.metainfo.xml",
             "usr/share/man/man6/zeph.6.gz", "usr/share/man/man1/zeph-cli.1.gz",
             "usr/share/doc/zeph/copyright", "usr/share/doc/zeph/changelog.gz",
             "usr/share/lintian/overrides/zeph",
             "usr/share/zeph/levels/course.txt"}
    files |= {"usr/share/icons/hicolor/%dx%d/apps/zeph.png" % (s, s)
              for s in (16, 24, 32, 48, 64, 128, 256)}
    files |= {"usr/share/applications/" + name for name in DESKTOP_ENTRIES}
    files |= {"usr/share/zeph/levels/" + stem for stem in course}
    files |= {"usr/share/zeph/levels/" + name for name in key_files(course)}
    return files, course


def lintian_tags(output):
    """The tags of lintian's output lines "X: package: tag [context]" as (X, tag)."""
    tags = []
    for line in output.splitlines():
        m = re.match(r"([A-Z]): [^:\s]+: (\S+)", line)
        if m:
            tags.append((m.group(1), m.group(2)))
    return tags


def check_lintian(deb):
    """No error, no warning and no hardening tag; what lintian says is printed."""
    # Its exit status tells only that it ran: the tags are judged here.
    r = subprocess.run(["lintian", "-I", "--pedantic", "--fail-on", "none", deb],
                       capture_output=True, text=True)
    print("lintian -I --pedantic %s:\n%s" % (os.path.basename(deb), r.stdout), end="")
    wrong = [line for line in r.stdout.splitlines()
             if any(kind in ("E", "W") or tag.startswith("hardening-")
                    for kind, tag in lintian_tags(line))]
    if wrong:
        fail("lintian finds:\n" + "\n".join(wrong))
    if r.returncode != 0:
        fail("lintian exited with %d:\n%s" % (r.returncode, r.stderr))


def changelog_version(path):
    """The version of the first entry of a Debian changelog compressed with gzip."""
    with gzip.open(path, "rt", encoding="utf-8") as f:
        m = re.match(r"zeph \(([^)]+)\) ", f.readline())
    return m.group(1) if m else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    source = os.path.abspath(args.source)

    check_desktop_entries(os.path.join(source, "resources"))
    run("appstreamcli", "validate", "--no-net",
        os.path.join(source, "packaging", "io.github.zeph_game.Zeph.metainfo.xml"))
    check_metainfo_launchable(os.path.join(source, "packaging", METAINFO))
    for page in ("zeph.6", "zeph-cli.1"):
        check_manual_page(os.path.join(source, "packaging", page))
    check_metainfo_license(os.path.join(source, "packaging", METAINFO))
    # The application run from the build finds each level's key files beside it too.
    check_same_files(key_files(expected_files(source)[1]), os.path.join(source, "levels"),
                     os.path.join(os.path.abspath(args.build), "levels"))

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
        check_font_dependency(deb)
        check_lintian(deb)

        root = os.path.join(tmp, "root")
        run("dpkg-deb", "-x", deb, root)
        check_copyright(os.path.join(root, "usr", "share", "doc", "zeph", "copyright"),
                        os.path.join(source, "LICENSE"))
        version = run("dpkg-deb", "-f", deb, "Version").stdout.strip()
        logged = changelog_version(os.path.join(root, "usr", "share", "doc", "zeph",
                                                "changelog.gz"))
        if logged != version:
            fail("the changelog's latest version is %r, the package's %r" % (logged, version))
        check_metainfo_license(os.path.join(root, "usr", "share", "metainfo", METAINFO))
        check_metainfo_launchable(os.path.join(root, "usr", "share", "metainfo", METAINFO))
        applications = os.path.join(root, "usr", "share", "applications")
        check_desktop_entries(applications)
        levels = os.path.join(root, "usr", "share", "zeph", "levels")
        check_same_files(key_files(course), os.path.join(source, "levels"), levels)
        stem = course[1]
        keys = os.path.join(levels, stem + ".keys")
        with open(keys) as f:
            par = [line[len("# result "):].rstrip("\n") for line in f if line.startswith("# result ")]
        out = run(os.path.join(root, PROGRAMS, "zeph-cli"), "run",
                  os.path.join(levels, stem), "--keys", keys).stdout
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
    with subprocess.Popen([os.path.join(root, PROGRAMS, "zeph"), "--course"], cwd=home,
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
