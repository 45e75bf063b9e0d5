#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything twice with warnings as errors and runs the
# tests. build-test has AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole suite;
# build-release is optimised as a release is (Release, no sanitizers), where the optimiser's
# inlining brings warnings of its own, and runs all but the tests that need an X server (ctest
# label xvfb: the end-to-end flows and the soak, which the sanitizer build runs). The builds come
# one after the other, each with every core. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
sanitized="$root/build-test"
release="$root/build-release"
ZEPH_BUILD_DIR="$sanitized" ZEPH_BUILD_TYPE=RelWithDebInfo "$root/scripts/build.sh" \
    -DZEPH_SANITIZE=ON -DZEPH_WERROR=ON
# The benchmarks are built, warnings as errors, in the sanitizer build; they are measured in a
# Release build of their own (README, Performance).
ZEPH_BUILD_DIR="$release" ZEPH_BUILD_TYPE=Release "$root/scripts/build.sh" \
    -DZEPH_SANITIZE=OFF -DZEPH_WERROR=ON -DZEPH_BUILD_BENCH=OFF
# Both test runs, whatever the first one's result.
status=0
(cd "$sanitized" && ctest --output-on-failure --timeout 900 -j "$(nproc)") || status=1
(cd "$release" && ctest --output-on-failure --timeout 900 -j "$(nproc)" -LE xvfb) || status=1
exit "$status"
