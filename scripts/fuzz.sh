#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for SECONDS (default
# 60) on its corpus: fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
BUILD_DIR=build-fuzz scripts/build.sh -DCMAKE_CXX_COMPILER=clang++ -DZEB_FUZZ=ON -DZEB_TESTS=OFF -DZEB_BENCH=OFF
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(ls build-fuzz/bin | grep '^fuzz_'))
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  cp -n fuzz/seeds/"${t#fuzz_}"/* "$corpus"/ 2>/dev/null || true
  echo "== $t for ${seconds}s"
  build-fuzz/bin/"$t" -max_total_time="$seconds" -timeout=5 -print_final_stats=1 "$corpus" 2>&1 \
    | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|crash-|timeout-' || true
done
