#!/usr/bin/env bash
# Builds and starts the program from the build tree's program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ -x build/bin/zebrune ]; then
  exec build/bin/zebrune "$@"
fi
exec build/bin/zebrune-cli "$@"
