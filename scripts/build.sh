#!/usr/bin/env bash
# Configures and builds into a folder (default build/); extra arguments go to
# cmake. ZEB_WERROR=1 in the environment makes warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
werror=()
[ "${ZEB_WERROR:-}" = 1 ] && werror=(-DZEB_WERROR=ON)
cmake -S . -B "$dir" -G Ninja "${werror[@]}" "$@" >/dev/null
cmake --build "$dir"
