#!/usr/bin/env bash
# Builds the fuzz target, seeds a corpus from the test generators and the committed level files,
# and fuzzes for SECONDS (default 600) on JOBS workers (default 1).
# Usage: fuzz/run.sh [SECONDS] [JOBS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/.."
build="$root/build-fuzz"
seconds="${1:-600}"
jobs="${2:-1}"
"$here/build.sh" "$build"
corpus="$build/corpus"
mkdir -p "$corpus"
cp "$root"/tests/data/*.bin "$corpus"/ 2>/dev/null || true
# npm's cfb writes a few seeds; it is installed from the lock file into the fuzz build folder.
if command -v npm >/dev/null; then
    mkdir -p "$build/tools"
    cp "$root/tests/tools/package.json" "$root/tests/tools/package-lock.json" "$build/tools/"
    (cd "$build/tools" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
    for kind in plain embedded empty nocontents; do
        NODE_PATH="$build/tools/node_modules" \
            node "$root/tests/tools/make_cfb_level.js" "$corpus/cfb_$kind.bin" "$kind"
    done
fi
for v in 12 14 15; do python3 "$root/tests/tools/make_plain_level.py" "$corpus/plain_$v.bin" "$v"; done
python3 "$root/tests/tools/make_wide_directory.py" "$corpus/wide_8.bin" 8
mkdir -p "$build/findings"
cd "$build/findings"
exec "$build/zeph_fuzz_level_reader" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
    -dict="$here/level.dict" -max_len=65536 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$corpus"
