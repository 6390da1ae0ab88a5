#!/usr/bin/env bash
# Kills the real program with SIGKILL after a change and starts it again:
# the second run offers the unsaved work, takes it when told Yes, and keeps
# it under its own recovery file. A scripted input plugin plays the user.
#
#   recovery_after_kill_test.sh BUILD_DIR SOURCE_DIR RUN_UNTIL_FILE PLUGIN_DIR
set -euo pipefail
build=$1 source=$2 run_until_file=$3 plugins=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
home=$work/home
state=$home/state/zebrune
mkdir -p "$home" "$state"

run() {
  env -i HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" PATH=/usr/bin:/bin \
    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" ASAN_OPTIONS="${ASAN_OPTIONS:-}" "$@"
}
fail() { echo "FAILED: $*" >&2; exit 1; }

# A project of two airports.
run "$prefix/bin/zebrune-cli" import "$home/MYAPT.ZEB" --data "$source/tests/opendata/fixtures/airport_data" \
  ZZQA XMNY >/dev/null
grep -q 'Lakeside' "$home/MYAPT.ZEB" || fail "the project lacks Lakeside"

# Each run in turn, plain and, where the system allows it, as process 1 of a
# PID namespace of its own, as containers start it: the second run then has
# the first one's process id.
scenario() {
  local how=$1; shift
  rm -f "$state"/recovery-* "$state"/unreadable-*
  # First run: erase the first airport, then die at once when its recovery file stands.
  run "$run_until_file" --kill "$state" 'recovery-*.ZEB' 60 \
    "$@" "$prefix/bin/zebrune" -plugin zebscript:erase-first-airport "$home/MYAPT.ZEB" \
    || fail "$how: the first run kept no recovery file"
  left=("$state"/recovery-*.ZEB)
  [ ${#left[@]} -eq 1 ] || fail "$how: recovery files after the kill: ${left[*]}"
  grep -q 'Lakeside' "${left[0]}" && fail "$how: the recovery file still holds the erased airport"
  grep -q 'Many Ends' "${left[0]}" || fail "$how: the recovery file lacks the airport that stayed"

  # Second run: the offer is answered Yes; the work is unsaved again, now in the
  # new run's own file, and the dead run's file is gone.
  run "$run_until_file" --kill --removed "$state" "$(basename "${left[0]}")" 60 "$@" "$prefix/bin/zebrune" -plugin zebscript \
    || fail "$how: the second run left the dead run's recovery file"
  now=("$state"/recovery-*.ZEB)
  [ ${#now[@]} -eq 1 ] || fail "$how: recovery files after the second run: ${now[*]}"
  grep -q 'Lakeside' "${now[0]}" && fail "$how: the recovered work holds the erased airport"
  grep -q 'Many Ends' "${now[0]}" || fail "$how: the recovered work lacks the airport that stayed"
  grep -q 'Lakeside' "$home/MYAPT.ZEB" || fail "$how: the project file changed without a save"
  echo "$how: the work of a killed run is recovered"
}

scenario "plain"
if unshare -pf --kill-child --mount-proc true 2>/dev/null; then
  scenario "in a PID namespace" unshare -pf --kill-child --mount-proc
else
  echo "no PID namespace here: the run as process 1 is not tried"
fi
