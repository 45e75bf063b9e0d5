#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Zeph and starts the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
ZEPH_BUILD_DIR="$root/build" "$root/scripts/build.sh"
exec "$root/build/app/zeph" "$@"
