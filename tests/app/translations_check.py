#!/usr/bin/python3
"""The translation file against the source tree: lupdate (through scripts/update_translations.sh,
without source locations) collects the marked texts into a fresh file, which must hold exactly the
messages of the committed one; and every message of the committed one must be finished.

Fails listing the messages that are new (in the code, not in the file), vanished (in the file, no
longer in the code) and unfinished; on success prints the number of messages.

  translations_check.py --script scripts/update_translations.sh --ts translations/zeph_en.ts
"""

import argparse
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    """{(context, source): (translation text, translation type)} of a .ts file."""
    out = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type", "") if translation is not None else "unfinished"
            text = translation.text if translation is not None else None
            out[(name, message.findtext("source"))] = (text or "", kind)
    return out


def show(key):
    return "%s: %r" % key


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--ts", required=True)
    args = parser.parse_args()

    committed = messages(args.ts)
    with tempfile.TemporaryDirectory(prefix="zeph-lupdate-") as tmp:
        fresh_path = os.path.join(tmp, "fresh.ts")
        result = subprocess.run(["bash", args.script, fresh_path], capture_output=True, text=True)
        if result.returncode != 0:
            print("lupdate failed (%d):\n%s" % (result.returncode, result.stderr), file=sys.stderr)
            return 1
        # lupdate writes what it could not parse on stderr: a marker it did not understand
        # would drop a text silently.
        if result.stderr.strip():
            print("lupdate reported:\n%s" % result.stderr, file=sys.stderr)
            return 1
        fresh = messages(fresh_path)

    new = sorted(set(fresh) - set(committed))
    vanished = sorted(set(committed) - set(fresh))
    unfinished = sorted(key for key, (text, kind) in committed.items()
                        if key in fresh and (kind != "" or not text))
    for title, keys in (("new (not in %s)" % args.ts, new),
                        ("vanished (no longer in the code)", vanished),
                        ("unfinished", unfinished)):
        if keys:
            print("%d %s:" % (len(keys), title), file=sys.stderr)
            for key in keys:
                print("  " + show(key), file=sys.stderr)
    if new or vanished or unfinished:
        print("run scripts/update_translations.sh and write the English of the new texts",
              file=sys.stderr)
        return 1
    print("%d messages, 0 new, 0 vanished, 0 unfinished" % len(committed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
