#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every product source,
# with the compile commands of a build folder (default build-clang/,
# configured with clang++ when missing); any warning fails.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build-clang}
# clang-tidy needs the compile commands alone, not a build: a folder
# configured with clang++ is enough.
[ -f "$dir/compile_commands.json" ] ||
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZEB_BENCH=OFF -DZEB_TESTS=OFF >/dev/null
folders=(base geo platform model formats opendata checks exports edit scenery assembler cli toolkit editors app)
mapfile -t files < <(git ls-files "${folders[@]/%//*.cpp}")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$dir" --quiet --warnings-as-errors='*' \
  >"$log" 2>/dev/null || status=$?
if [ "$status" -ne 0 ] || grep -q 'warning:\|error:' "$log"; then
  grep -A3 'warning:\|error:' "$log" || true
  echo "clang-tidy found something; see above"
  exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
