#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Zeph and starts the game: the course of levels, from
# the first not cleared yet, or the level file given. Only what the game needs is built (the two
# programs and the course's levels with their key files), not the tests or the benchmarks, so the
# window comes up sooner on a first run; build/ keeps the configuration scripts/build.sh gives it,
# so a later scripts/build.sh there builds the rest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
ZEPH_BUILD_DIR="$root/build" ZEPH_BUILD_TARGETS="zeph zeph-cli zeph_levels" "$root/scripts/build.sh"
if [ $# -eq 0 ]; then
    exec "$root/build/app/zeph" --course
fi
exec "$root/build/app/zeph" "$@"
