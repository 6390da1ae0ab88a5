#!/usr/bin/env bash
# Builds and runs every test. With --sanitize: an ASan + UBSan build of the
# tests in build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = "--sanitize" ]; then
  BUILD_DIR=build-sanitize scripts/build.sh -DZEB_SANITIZE=ON -DZEB_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir build-sanitize --output-on-failure -j2
else
  scripts/build.sh
  ctest --test-dir build --output-on-failure -j2
fi
