#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Zeph and starts the game: the course of levels, from
# the first not cleared yet, or the level file given.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
ZEPH_BUILD_DIR="$root/build" "$root/scripts/build.sh"
if [ $# -eq 0 ]; then
    exec "$root/build/app/zeph" --course
fi
exec "$root/build/app/zeph" "$@"
