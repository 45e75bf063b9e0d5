#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything with sanitizers and warnings as errors,
# and runs the whole test suite. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# The suite installs its own cfb into the build folder (the test npm_tools); this copy in the
# source tree is what fuzz/run.sh seeds its corpus from.
if [ -f "$root/tests/tools/package.json" ]; then
    (cd "$root/tests/tools" && npm install --no-audit --no-fund --loglevel=error)
fi
build="$root/build-test"
ZEPH_BUILD_DIR="$build" "$root/scripts/build.sh" -DZEPH_SANITIZE=ON -DZEPH_WERROR=ON
cd "$build"
ctest --output-on-failure --timeout 900 -j "$(nproc)"
