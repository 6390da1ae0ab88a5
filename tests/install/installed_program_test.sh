#!/usr/bin/env bash
# Installs the build into a fresh prefix, makes the prefix read-only for the
# user who runs the programs (root runs them as "nobody", for whom
# permissions hold), and runs the installed zebrune-cli and zebrune with
# XDG folders of the test's own: the settings file and the temporary files
# land there, a build writes the BGL, and nothing is written into the
# prefix.
#
#   installed_program_test.sh BUILD_DIR SOURCE_DIR RUN_UNTIL_FILE
set -euo pipefail
build=$1 source=$2 run_until_file=$3

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
cp "$run_until_file" "$work/run_until_file"
home=$work/home
mkdir -p "$home/scenery" "$work/data"
cp "$source"/tests/opendata/fixtures/airport_data/*.csv "$work/data/"
chmod -R a+rX "$work/data"
chmod -R a-w "$prefix"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
listing() { find "$prefix" -printf '%p %s %T@ %m\n' | sort; }
before=$(listing)

run() {
  "${as_user[@]}" env -i HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" \
    PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}" "$@"
}
fail() { echo "FAILED: $*" >&2; exit 1; }

# The user may not write the prefix, whoever runs the test.
run sh -c "touch '$prefix/bin/probe' 2>/dev/null" && fail "the prefix is writable for the test user"

run "$prefix/bin/zebrune-cli" import "$home/MYAPT.ZEB" --data "$work/data" ZZQA >/dev/null
run "$prefix/bin/zebrune-cli" build "$home/MYAPT.ZEB" --scenery "$home/scenery" >"$work/built" \
  || fail "zebrune-cli build: $(cat "$work/built")"
[ -s "$home/scenery/MYAPT.bgl" ] || fail "no BGL written"
run "$prefix/bin/scasm" --dump "$home/scenery/MYAPT.bgl" | grep -q "ICAO_ID( ZZQA )" || fail "the BGL lacks ZZQA"
[ -d "$home/state/zebrune" ] || fail "no state folder"
[ -z "$(ls -A "$home/state/zebrune")" ] || fail "temporary files left: $(ls -A "$home/state/zebrune")"

# The windows: start-up creates the settings file in the user's folder.
[ ! -e "$home/config/zebrune/zeb.ini" ] || fail "zeb.ini before the first start"
run "$work/run_until_file" "$home/config/zebrune" zeb.ini 60 "$prefix/bin/zebrune" "$home/MYAPT.ZEB" \
  || fail "zebrune did not create its settings file"
[ -f "$home/config/zebrune/zeb.ini" ] || fail "no zeb.ini"

[ "$(listing)" = "$before" ] || fail "the prefix changed: $(diff <(echo "$before") <(listing))"
echo "installed programs keep their files per user"
