#!/usr/bin/env bash
# Configures and builds into build/ (or $ZEPH_BUILD_DIR). Extra arguments go to cmake's configure
# step. $ZEPH_BUILD_TARGETS, when set, names the targets to build (separated by spaces) instead of
# all of them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZEPH_BUILD_TYPE:-RelWithDebInfo}" "$@"
targets=()
if [ -n "${ZEPH_BUILD_TARGETS:-}" ]; then
    read -ra names <<<"$ZEPH_BUILD_TARGETS"
    targets=(--target "${names[@]}")
fi
cmake --build "$build" --parallel "${targets[@]}"
