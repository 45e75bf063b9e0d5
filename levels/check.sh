#!/bin/sh
# Plays every level of the course with its solution and expects the solution's own result.
#   levels/check.sh ZEPH_CLI
# For each stem of levels/course.txt: imports levels/STEM.json, runs levels/STEM.keys on it and
# compares the end messages with the key file's "# result" lines, in order. Exits 1 on any
# mismatch or missing file, 2 on wrong usage.
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 ZEPH_CLI" >&2
    exit 2
fi
cli=$1
here=$(cd "$(dirname "$0")" && pwd)
built=$(mktemp -d "${TMPDIR:-/tmp}/zeph-levels.XXXXXX") || exit 1
trap 'rm -rf "$built"' EXIT

failed=0
count=0
while IFS= read -r stem || [ -n "$stem" ]; do
    [ -z "$stem" ] && continue
    count=$((count + 1))
    keys="$here/$stem.keys"
    if ! "$cli" import "$here/$stem.json" "$built/$stem" >/dev/null; then
        echo "FAIL $stem: the level does not import"
        failed=1
        continue
    fi
    if [ ! -f "$keys" ]; then
        echo "FAIL $stem: no solution $stem.keys"
        failed=1
        continue
    fi
    expected=$(sed -n 's/^# result //p' "$keys")
    if [ -z "$expected" ]; then
        echo "FAIL $stem: $stem.keys has no \"# result\" note"
        failed=1
        continue
    fi
    case $expected in
        Clear!*) ;;
        *) echo "FAIL $stem: the solution does not clear the level"; failed=1; continue ;;
    esac
    actual=$("$cli" run "$built/$stem" --keys "$keys")
    if [ "$actual" != "$expected" ]; then
        echo "FAIL $stem: expected \"$expected\", got \"$actual\""
        failed=1
    else
        echo "ok   $stem: $actual"
    fi
done < "$here/course.txt"

if [ "$count" -eq 0 ]; then
    echo "FAIL: course.txt lists no levels"
    failed=1
fi
exit $failed
