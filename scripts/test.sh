#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything with sanitizers and warnings as errors,
# and runs the whole test suite. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build-test"
ZEPH_BUILD_DIR="$build" "$root/scripts/build.sh" -DZEPH_SANITIZE=ON -DZEPH_WERROR=ON
cd "$build"
ctest --output-on-failure --timeout 900 -j "$(nproc)"
