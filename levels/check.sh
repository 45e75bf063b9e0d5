#!/bin/sh
# Plays every level of the course with its solutions.
#   levels/check.sh ZEPH_CLI
# For each stem of levels/course.txt: imports levels/STEM.json, runs levels/STEM.keys (the par
# run) on it and compares the end messages with the key file's "# result" lines, in order.
# Then the forgiving plan levels/STEM.easy.keys: it must replay to its own "# result" and still
# clear the level with any one of its key messages moved by up to K ticks either way (K by the
# level's number: 4 for 01-07, 3 for 08-14, 2 from 15 on). The shifted runs go JOBS at a time
# (environment variable, default 4). Exits 1 on any mismatch or missing file, 2 on wrong usage.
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

    easy="$here/$stem.easy.keys"
    if [ ! -f "$easy" ]; then
        echo "FAIL $stem: no forgiving plan $stem.easy.keys"
        failed=1
        continue
    fi
    expected=$(sed -n 's/^# result //p' "$easy")
    actual=$("$cli" run "$built/$stem" --keys "$easy")
    case $expected in
        Clear!*) ;;
        *) echo "FAIL $stem: the forgiving plan does not clear the level"; failed=1; continue ;;
    esac
    if [ "$actual" != "$expected" ]; then
        echo "FAIL $stem.easy: expected \"$expected\", got \"$actual\""
        failed=1
        continue
    fi
    number=${stem%%-*}
    number=${number#0}
    if [ "$number" -le 7 ]; then k=4; elif [ "$number" -le 14 ]; then k=3; else k=2; fi
    # One key file per message and shift: line L of the plan with its tick moved by S.
    if ! awk -v k="$k" -v dir="$built" -v stem="$stem" '
        /^[ \t]*#/ || NF == 0 { next }
        { n++; line[n] = $0; tick[n] = $1; rest[n] = $2 " " $3 }
        END {
            for (i = 1; i <= n; i++) {
                for (s = -k; s <= k; s++) {
                    if (s == 0) continue
                    if (tick[i] + s < 1) {
                        print "FAIL " stem ".easy: " line[i] " cannot move " s " ticks" > "/dev/stderr"
                        bad = 1
                        continue
                    }
                    out = dir "/" stem ".easy." i "." s ".keys"
                    for (j = 1; j <= n; j++)
                        print (j == i ? tick[j] + s " " rest[j] : line[j]) > out
                    close(out)
                    print out
                }
            }
            exit bad
        }' "$easy" >"$built/$stem.shifts"; then
        failed=1
    fi
    shifts=$(wc -l <"$built/$stem.shifts")
    # Each job prints nothing when the shifted plan clears, else the file and its end message.
    misses=$(JOB_CLI=$cli JOB_LEVEL=$built/$stem xargs -r -P "${JOBS:-4}" -n 1 sh -c '
        out=$("$JOB_CLI" run "$JOB_LEVEL" --keys "$1")
        case $out in Clear!*) ;; *) echo "$(basename "$1"): $out" | tr "\n" " "; echo ;; esac
    ' sh <"$built/$stem.shifts")
    if [ -n "$misses" ]; then
        echo "$misses" | sed "s/^/FAIL $stem: shifted /"
        failed=1
    else
        echo "ok   $stem.easy: $shifts shifts of up to $k ticks clear"
    fi
done < "$here/course.txt"

if [ "$count" -eq 0 ]; then
    echo "FAIL: course.txt lists no levels"
    failed=1
fi
exit $failed
