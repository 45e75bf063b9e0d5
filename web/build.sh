#!/usr/bin/env bash
# web/build.sh [BUILD_DIR [DIST_DIR]]: builds the WebAssembly core with Debian's emscripten into
# DIST_DIR (web/dist), configuring BUILD_DIR (build-web) only the first time; later runs rebuild
# only what changed. Debian's emscripten brings its system libraries prebuilt in a read-only cache
# (/usr/share/emscripten/cache), so a first build compiles only the project's own files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-web}"
dist="${2:-$here/dist}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    emcmake cmake -S "$here" -B "$build" -G Ninja -DZEPH_WEB_DIST="$dist" >/dev/null
fi
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-6}"
