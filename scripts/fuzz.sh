#!/usr/bin/env bash
# Builds the fuzz targets with clang, the libraries they link instrumented
# as well, and runs each one for SECONDS (default 60) on its corpus:
#   fuzz.sh [SECONDS] [TARGET...]
# Fails when a target reports a crash, a leak, undefined behaviour or a
# time-out; the input that did it is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
BUILD_DIR=build-fuzz scripts/build.sh -DCMAKE_CXX_COMPILER=clang++ -DZEB_FUZZ=ON -DZEB_GUI=OFF -DZEB_TESTS=OFF -DZEB_BENCH=OFF
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(ls build-fuzz/bin | grep '^fuzz_'))
mkdir -p build-fuzz/findings
failed=()
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  cp -n fuzz/seeds/"${t#fuzz_}"/* "$corpus"/ 2>/dev/null || true
  echo "== $t for ${seconds}s"
  log=build-fuzz/findings/$t.log
  status=0
  build-fuzz/bin/"$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/findings/"$t"- "$corpus" >"$log" 2>&1 || status=$?
  grep -E 'cov: |stat::number_of_executed_units|ERROR|SUMMARY|runtime error' "$log" | tail -n 4 || true
  if [ "$status" -ne 0 ] || grep -q -E 'runtime error|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$log"; then
    failed+=("$t")
    echo "!! $t failed (status $status); see $log"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that found a fault: ${failed[*]}"
  exit 1
fi
