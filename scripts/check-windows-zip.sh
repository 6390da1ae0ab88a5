#!/usr/bin/env bash
# Checks the zip of build-windows.sh --zip as a Windows user gets it:
# - unpacked into a fresh folder, every DLL that a program, library or
#   plugin in it imports is in the zip or is one of Windows' own (those of
#   the Wine prefix's system folder);
# - zebrune.exe, started from there under Wine on a virtual X display with
#   the example project, saves it when Ctrl+S is pressed (xdotool), and the
#   project and BGL it writes are those that the Linux build's zebrune writes
#   for the same project, started and saved the same way (LINUX_BUILD,
#   default build/), byte for byte;
# - a picture of the screen while the window shows goes to SHOT (default
#   build-windows/zebrune-under-wine.png).
# Uses the Wine prefix of test-windows.sh (build-windows/wine-prefix).
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
dir=$(realpath -m "${BUILD_DIR:-build-windows}")
linux=${LINUX_BUILD:-build}
shot=${SHOT:-$dir/zebrune-under-wine.png}
zip=$(ls "$dir"/zebrune-*-win64.zip 2>/dev/null | head -1)
[ -n "$zip" ] || { echo "No zip in $dir: run scripts/build-windows.sh --zip first" >&2; exit 1; }
[ -x "$linux/bin/zebrune" ] && [ -x "$linux/bin/run_until_file" ] \
  || { echo "No Linux build with the windows in $linux: run scripts/build.sh first" >&2; exit 1; }
for tool in xvfb-run xdotool import unzip; do
  command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=$dir/wine-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot -i >/dev/null 2>&1
  "$wineserver" -w
fi

work=$(mktemp -d "$dir/zip-check.XXXXXX")
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
program=$(dirname "$(find "$work/unpacked" -name zebrune.exe | head -1)")
[ -f "$program/zebrune.exe" ] || { echo "The zip holds no zebrune.exe" >&2; exit 1; }
echo "Unpacked $(basename "$zip"): $(find "$program" -type f | wc -l) files"

# Every DLL imported is in the zip or in Windows' system folder.
system=$WINEPREFIX/drive_c/windows/system32
missing=()
while read -r file; do
  while read -r dll; do
    case ${dll,,} in api-ms-win-* | ext-ms-win-*) continue ;; esac  # API sets, which Windows resolves itself
    [ -n "$(find "$program" -maxdepth 1 -iname "$dll")" ] && continue
    [ -n "$(find "$system" -maxdepth 1 -iname "$dll")" ] && continue
    missing+=("${file#"$program"/} imports $dll")
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$program" -iname '*.exe' -o -iname '*.dll')
if [ ${#missing[@]} -gt 0 ]; then
  printf 'Not in the zip: %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "Every DLL the programs and plugins import is in the zip or one of Windows' own."

# zebrune.exe is a window program with an icon of its own (an icon group
# among its resources).
header=$(x86_64-w64-mingw32-objdump -p "$program/zebrune.exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$header" || { echo "zebrune.exe is no window program" >&2; exit 1; }
grep -q 'Entry: ID: 0x00000e' <<<"$header" || { echo "zebrune.exe carries no icon" >&2; exit 1; }
echo "zebrune.exe is a window program with its icon."

# The same project, saved by each build's window, in a program folder
# whose zeb.ini names a scenery folder of its own.
#   save_in_window FOLDER NATIVE_SCENERY COMMAND...: runs under the display
#   of xvfb-run; ends when the BGL arrives.
golden=$source/tests/support/golden
prepare() {
  local folder=$1 scenery=$2
  mkdir -p "$folder/projects" "$folder/scenery"
  cp "$golden/example.ZEB" "$folder/projects/EXAMPLE.ZEB"
  printf '0 \r\n1%s\r\n2Scenery made by me\r\n' "$scenery" >"$folder/zeb.ini"
}
windows_side=$program
prepare "$windows_side" "Z:${windows_side//\//\\}\\scenery"
before=$(stat -c %i "$windows_side/projects/EXAMPLE.ZEB")
linux_side=$work/linux-run
mkdir -p "$linux_side"
cp "$linux/bin/zebrune" "$linux/bin/scasm" "$linux_side/"
cp -r "$linux/bin/help" "$linux_side/help"
prepare "$linux_side" "$linux_side/scenery"

cat >"$work/save.sh" <<'EOF'
#!/usr/bin/env bash
# save.sh RUN_UNTIL_FILE FOLDER SHOT COMMAND...: under an X display, starts
# COMMAND on FOLDER/projects/EXAMPLE.ZEB, presses Ctrl+S in its window once
# it shows, and ends it when FOLDER/scenery/EXAMPLE.bgl arrives.
set -euo pipefail
run_until_file=$1 folder=$2 shot=$3
shift 3
"$run_until_file" "$folder/scenery" EXAMPLE.bgl 300 "$@" "$folder/projects/EXAMPLE.ZEB" &
runner=$!
window=$(timeout 300 xdotool search --sync --onlyvisible --name 'EXAMPLE' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
[ -z "$shot" ] || import -window root "$shot"
xdotool key --window "$window" --clearmodifiers ctrl+s
wait $runner
EOF
chmod +x "$work/save.sh"

echo "Saving the example in the Linux build's window"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/save.sh" "$linux/bin/run_until_file" "$linux_side" "" \
  env QT_QPA_PLATFORM=xcb "$linux_side/zebrune"
echo "Saving the example in zebrune.exe from the zip under Wine"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/save.sh" "$linux/bin/run_until_file" "$windows_side" \
  "$(realpath -m "$shot")" "$wine" "$windows_side/zebrune.exe"
"$wineserver" -w 2>/dev/null || true

status=0
# The save wrote the project whole: a new file took the old one's place.
if [ "$(stat -c %i "$windows_side/projects/EXAMPLE.ZEB")" = "$before" ]; then
  echo "zebrune.exe did not write the project" >&2
  status=1
fi
for file in projects/EXAMPLE.ZEB scenery/EXAMPLE.bgl; do
  if cmp -s "$windows_side/$file" "$linux_side/$file"; then
    echo "$file: the Linux window's file byte for byte ($(stat -c %s "$linux_side/$file") bytes)"
  else
    echo "$file differs from the Linux window's" >&2
    status=1
  fi
done
cmp -s "$windows_side/scenery/EXAMPLE.bgl" "$golden/example.bgl" \
  && echo "scenery/EXAMPLE.bgl: the golden BGL byte for byte" || { echo "EXAMPLE.bgl differs from the golden BGL" >&2; status=1; }
echo "The screen while zebrune.exe showed the project: $shot"
[ $status = 0 ] && echo "The Windows zip works." || echo "The Windows zip check FAILED." >&2
exit $status
