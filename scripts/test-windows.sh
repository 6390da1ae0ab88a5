#!/usr/bin/env bash
# Runs the Windows build of build-windows.sh (BUILD_DIR, default
# build-windows/) under Wine, in a Wine prefix of its own inside that
# folder: the core and command-line tests, the window tests when the build
# has the windows (on the offscreen platform, with the plugins the build
# laid beside the programs from its Qt), then the example built by
# zebrune-cli.exe and by scasm.exe compared byte for byte with the golden
# BGL that the Linux build gives, and a project written to standard output
# compared with its file. It says whether the window tests ran.
#
# The tests that rest on POSIX are named below with the reason, printed,
# and left out of the run; with the Linux build in build/ (or LINUX_BUILD),
# every Linux test of each suite run is checked to be either in the Windows
# run or named.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
dir=${BUILD_DIR:-build-windows}
bin=$dir/bin
linux=${LINUX_BUILD:-build}
[ -x "$bin/zeb_core_tests.exe" ] || { echo "No Windows build in $dir: run scripts/build-windows.sh first" >&2; exit 1; }

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
export WINEPREFIX=$PWD/$dir/wine-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no .NET or browser installs asked for
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1
  "$wineserver" -w
fi
# One Wine server for the whole run: a server that ends between two
# programs can drop the next one's connection.
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT

# Tests that do not apply on Windows (a gtest pattern, then why).
not_applicable=(
  "FileLock.ALockDiesWithItsProcess|the holder is a forked child"
  "FileIo.AScratchFileThatReplacesAnotherStaysInTheCache|the Linux name exchange (renameat2) and ext4's dirty-page count"
  "FileLock.OnlyRegularFilesAreLockedOrRemoved|a symbolic link and a FIFO"
  "FileLock.AFileOfAnotherUserIsNotRemoved|chown to another uid"
  "FileLock.ANewFileIsLockedOnlyWhenNoSweepTookIt|Wine keeps a removed file's name while it is open and tells no pending removal"
  "FileIo.ALinkKeepsItsPlaceAndItsFileIsReplaced|symbolic links (Wine makes none)"
  "FileIo.OwnFolderLinksOnTheWayAreFollowed|symbolic links (Wine makes none)"
  "FileIo.ANewFileHasTheBitsOfAnyNewFileAndTheUsersOwnKeepsItsBits|permission bits and the umask"
  "FileIo.TargetsThatAreNoRegularFileAreRefused|a FIFO and /dev/null"
  "FileIo.FailedWriteKeepsThePreviousFile|a file size limit of the process (RLIMIT_FSIZE)"
  "FileIo.APrivateFileIsHeldByItsRunAndIsALeftoverAfterIt|permission bits 0600"
  "ProjectFile.FailedWriteKeepsThePreviousFile|a file size limit of the process (RLIMIT_FSIZE)"
  "Recovery.TheWorkOfARunThatDiedIsFoundAndThatOfALiveOneIsNot|the run that dies is a forked child"
  "Killl.RemovesALinkWithoutWritingThroughIt|a symbolic link (Wine makes none)"
  "HostileInputs.AnEndlessFileIsRefusedByEveryReader|a link to /dev/zero"
  "HostileInputs.NulBytesAreNoSourceAndErrorsStopAtTheLimit|its fixture nul.src names the device NUL on Windows"
  "SavePipeline.LinksPlantedAtTheFixedNamesAreNotWrittenThrough|symbolic links (Wine makes none)"
  "Cli.TheNextBuildRemovesWhatKilledRunsLeft|a shell-script stand-in that kills its build"
  "Cli.AWaiverFileThatIsALinkOfAnotherUserIsNotRead|a link given to another uid"
  "Export.GeoJsonAndKmlAreReadByOgrinfoWithTheirFeaturesAndCoordinates|read back by the Linux ogrinfo"
  "Export.CsvIsReadByPythonsCsvModuleOneRowASetupLocation|read back by the Linux python3"
  "Export.CsvNumbersStayNumbersBesideAFormulaTextWhenGdalReadsThem|read back by the Linux ogrinfo"
  "Export.FileNamesOfAnyBytesGiveWellFormedKmlAndJson|file names that are no UTF-8, which Windows has not"
  "UntrustedInput.LinksOfAnotherUserAreNotFollowed|links given to another uid in a sticky shared folder"
  "UntrustedInput.AFolderLinkOfAnotherUserIsNotWrittenThrough|links given to another uid in a sticky shared folder"
  "UntrustedInput.APlantedFileLeavesNoModeToItsReplacement|chown and permission bits"
  "UntrustedInput.AFifoIsRefusedAtOnceByEveryReader|FIFOs"
  "UntrustedInput.ABuildSaysThatItWaitsForAnotherSave|a pipe read while the build runs and a flock held elsewhere"
  "UntrustedInput.AFullWorkFolderIsNamedAndTheOldBglStays|a small tmpfs mounted as the work folder"
  "UntrustedInput.RunningOutOfMemoryEndsWithAMessage|Wine does not hold a program to its job's memory limit"
  "OpenDataUpdate.TheFilesAreTakenWithTheirDatabaseFromAServerOrAFolder|a Python web server of the build machine, and libcurl, which Wine has none of"
  "OpenDataUpdate.AFaultOrACancelLeavesTheOldFilesAndDatabaseAsTheyWere|a Python web server of the build machine, and libcurl, which Wine has none of"
  "Cli.DataUpdateFetchesTheFilesAndDataStatusTellsWhatStands|a fetch needs libcurl, which Wine has none of"
  "IncludeFence.PassesTheTreeAndFailsOnEachPlantedFault|the build machine's cmake run on the source tree"
  "save_programs/program_start.*|the ELF dynamic section of the Linux programs (check-windows-zip.sh reads the DLLs the Windows ones import)"
)

# Window tests that do not apply on Windows (a gtest pattern, then why).
window_not_applicable=(
  "HelpLauncher.*|help through XDG desktop entries and shell-script browsers, which Windows has not"
  "SetupDialog.ProgramCautionAndAMissingStoredFolder|the home folder set through HOME; Windows takes the user's profile"
  "ImportWindow.AnUpdateWithoutDataFetchesTheFilesShowsTheirDateAndOffersTheComparison|a fetch needs libcurl, which Wine has none of"
  "ImportWindow.CancelInTheUpdateLeavesTheDataAsItWas|a fetch needs libcurl, which Wine has none of"
  "FileCommands.AsksBeforeReplacingACaseVariant|names that differ in case name one file on Windows; FileCommands.ACaseVariantIsTheFileItselfAndIsReplacedWithoutAnotherQuestion holds the Windows rule"
)
# Without Qt SVG (its source could not be fetched for the build), the
# window icon drawn from the SVG cannot be had.
if [ ! -f "$bin/iconengines/qsvgicon.dll" ]; then
  window_not_applicable+=(
    "ProgramIdentity.WindowsCarryTheProgramsIconAndDesktopEntry|the SVG icon engine, which this build's Qt lacks"
    "ProgramIdentity.TheWindowIconIsTheProgramsOwnWhateverTheIconThemeHolds|the SVG icon engine, which this build's Qt lacks"
  )
fi

# Window tests that fail on Windows for faults not fixed yet, left out and
# printed apart, so that each is seen until it runs (a pattern, then why).
window_not_yet=()

# The suites this build has: the window tests only with the windows.
windows_built=no
[ -x "$bin/zeb_window_tests.exe" ] && windows_built=yes

filter_of() {
  local entry filter=
  for entry in "$@"; do
    filter+=${filter:+:}${entry%%|*}
  done
  echo "$filter"
}
print_named() {
  local entry
  for entry in "$@"; do
    echo "  ${entry%%|*}: ${entry#*|}"
  done
}
echo "Not applicable on Windows (left out of the run):"
print_named "${not_applicable[@]}"
if [ $windows_built = yes ]; then
  echo "Window tests not applicable on Windows (left out of the run):"
  print_named "${window_not_applicable[@]}"
  echo "Window tests that still FAIL on Windows (left out of the run until fixed):"
  print_named "${window_not_yet[@]}"
fi

# Every Linux test of a suite runs on Windows too or is named.
#   every_test_run_or_named SUITE NAMED...
listed() { sed -n 's/\r$//; /^[^ ]/{s/\.$//; s/ .*//; h}; /^  /{s/^  //; s/ .*//; G; s/\(.*\)\n\(.*\)/\2.\1/; p}'; }
every_test_run_or_named() {
  local suite=$1 windows_tests test entry named
  shift
  windows_tests=$(cd "$dir" && "$wine" "bin/$suite.exe" --gtest_list_tests | listed)
  local unnamed=()
  while read -r test; do
    grep -qxF "$test" <<<"$windows_tests" && continue
    named=no
    for entry in "$@"; do
      # shellcheck disable=SC2053
      [[ $test == ${entry%%|*} ]] && named=yes
    done
    [ $named = yes ] || unnamed+=("$test")
  done < <(QT_QPA_PLATFORM=offscreen "$linux/bin/$suite" --gtest_list_tests | listed)
  if [ ${#unnamed[@]} -gt 0 ]; then
    echo "Linux tests of $suite neither built for Windows nor named as not applicable: ${unnamed[*]}" >&2
    exit 1
  fi
  echo "Every Linux test of $suite runs on Windows or is named above."
}
if [ -x "$linux/bin/zeb_core_tests" ]; then
  every_test_run_or_named zeb_core_tests "${not_applicable[@]}"
  if [ $windows_built = yes ]; then
    [ -x "$linux/bin/zeb_window_tests" ] || { echo "The Linux build in $linux has no window tests" >&2; exit 1; }
    every_test_run_or_named zeb_window_tests "${window_not_applicable[@]}" "${window_not_yet[@]}"
  fi
else
  echo "(No Linux build in $linux: the check that every Linux test is run or named was skipped.)"
fi

scratch=$(mktemp -d "$PWD/$dir/test-run.XXXXXX")
trap 'rm -rf "$scratch"; "$wineserver" -k 2>/dev/null || true' EXIT
run_tests() {
  local suite=$1
  shift
  (cd "$scratch" && "$wine" "$source/$bin/$suite" --gtest_filter="-$(filter_of "$@")" --gtest_brief=1) | tr -d '\r'
}
status=0
run_tests zeb_core_tests.exe "${not_applicable[@]}" || status=1
run_tests zeb_allocation_fault_tests.exe "${not_applicable[@]}" || status=1
if [ $windows_built = yes ]; then
  fonts=/usr/share/fonts/truetype/dejavu
  # The windows' remembered settings (the registry on Windows) start empty,
  # as each Linux run starts with a configuration folder of its own.
  "$wine" reg delete 'HKCU\Software\zebrune' /f >/dev/null 2>&1 || true
  # The font folder gives the tests the font that Linux's offscreen
  # platform measures with (gui_test_main.cpp).
  if QT_QPA_PLATFORM=offscreen ZEB_TEST_FONTS="Z:${fonts//\//\\}" \
    run_tests zeb_window_tests.exe "${window_not_applicable[@]}" "${window_not_yet[@]}"; then
    echo "windows: tested"
  else
    echo "windows: tested, with failures" >&2
    status=1
  fi
else
  cache=${ZEB_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zebrune-windows}
  echo "windows: not built, no cached Qt in $cache (scripts/build-windows.sh --with-qt builds it)"
fi

# The example, built under Wine, is the golden BGL byte for byte; the
# project on standard output is the project file byte for byte.
golden=$source/tests/support/golden
cp "$golden/example.ZEB" "$scratch/EXAMPLE.ZEB"
mkdir "$scratch/scenery"
(cd "$scratch" && "$wine" "$source/$bin/zebrune-cli.exe" build EXAMPLE.ZEB --scenery scenery \
  --credits "Scenery made by me" >/dev/null) | tr -d '\r'
(cd "$scratch" && "$wine" "$source/$bin/scasm.exe" "$golden/example.src" by-scasm.bgl >/dev/null)
(cd "$scratch" && "$wine" "$source/$bin/zebrune-cli.exe" project EXAMPLE.ZEB >project.ZEB)
for made in "$scratch/scenery/EXAMPLE.bgl" "$scratch/by-scasm.bgl"; do
  if cmp -s "$made" "$golden/example.bgl"; then
    echo "$(basename "$made"): the golden BGL byte for byte"
  else
    echo "$(basename "$made") differs from the golden BGL" >&2
    status=1
  fi
done
if cmp -s "$scratch/project.ZEB" "$golden/example.ZEB"; then
  echo "zebrune-cli.exe project: the project file byte for byte"
else
  echo "zebrune-cli.exe project differs from the project file" >&2
  status=1
fi
[ $status = 0 ] && echo "Windows tests passed." || echo "Windows tests FAILED." >&2
exit $status
