#!/usr/bin/env bash
# Runs scripts/setup.sh against a package that is never installed, with apt-get, sudo and id
# replaced by recorders, and checks how it asks for the install in each situation.
set -euo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/tools" "$work/fake"
cp "$src/scripts/setup.sh" "$work/scripts/"
echo "zeph-test-package-that-does-not-exist" >"$work/scripts/packages.txt"
# Only what the script needs; sudo and apt-get exist only when a case provides them.
for tool in bash env grep dpkg-query cat dirname; do ln -s "$(command -v "$tool")" "$work/tools/$tool"; done

cat >"$work/fake/apt-get" <<'SH'
#!/bin/bash
echo "apt-get $* frontend=${DEBIAN_FRONTEND:-unset}" >>"$LOG"
SH
# As the real sudo does, the caller's environment does not reach the command.
cat >"$work/fake/sudo" <<'SH'
#!/bin/bash
echo "sudo $*" >>"$LOG"
exec env -u DEBIAN_FRONTEND "$@"
SH
cat >"$work/fake/id" <<'SH'
#!/bin/bash
echo "$FAKE_UID"
SH
chmod +x "$work/fake/"*

fail() { echo "FAIL: $*" >&2; exit 1; }

# run CASE UID WITH_SUDO: runs setup.sh, leaves its status in $status, output in $work/out.
run() {
    local bin="$work/bin-$1"
    mkdir -p "$bin"
    ln -sf "$work/fake/id" "$bin/id"
    ln -sf "$work/fake/apt-get" "$bin/apt-get"
    if [ "$3" = yes ]; then ln -sf "$work/fake/sudo" "$bin/sudo"; fi
    : >"$work/log"
    set +e
    env -i PATH="$bin:$work/tools" LOG="$work/log" FAKE_UID="$2" \
        bash "$work/scripts/setup.sh" >"$work/out" 2>&1
    status=$?
    set -e
}

# Not root and no sudo: nothing is run, the user is told what to do.
run nosudo 1000 no
[ "$status" -eq 1 ] || fail "without sudo: exit $status, expected 1"
[ ! -s "$work/log" ] || fail "without sudo: ran $(cat "$work/log")"
grep -q "sudo is not installed" "$work/out" || fail "without sudo: no explanation: $(cat "$work/out")"
grep -q "apt-get install -y .*zeph-test-package-that-does-not-exist" "$work/out" ||
    fail "without sudo: no apt-get line naming the package: $(cat "$work/out")"
grep -q "sudo: command not found" "$work/out" && fail "without sudo: the shell's own error leaked"

# Not root with sudo: the non-interactive frontend survives sudo.
run sudo 1000 yes
[ "$status" -eq 0 ] || fail "with sudo: exit $status: $(cat "$work/out")"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get install" "$work/log" ||
    fail "with sudo: install not run through sudo env: $(cat "$work/log")"
grep -q "^apt-get install -y -q zeph-test-package-that-does-not-exist.* frontend=noninteractive" \
    "$work/log" || fail "with sudo: apt-get did not see the frontend: $(cat "$work/log")"
grep -q "^apt-get update" "$work/log" || fail "with sudo: no update: $(cat "$work/log")"

# Root: apt-get directly, no sudo even where it exists.
run root 0 yes
[ "$status" -eq 0 ] || fail "as root: exit $status: $(cat "$work/out")"
grep -q "^sudo" "$work/log" && fail "as root: sudo used: $(cat "$work/log")"
grep -q "^apt-get install -y -q zeph-test-package-that-does-not-exist.* frontend=noninteractive" \
    "$work/log" || fail "as root: apt-get did not see the frontend: $(cat "$work/log")"
echo "setup.sh: all cases pass"
