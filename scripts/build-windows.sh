#!/usr/bin/env bash
# Builds scasm.exe, zebrune-cli.exe and the core tests for 64-bit Windows
# into build-windows/ (BUILD_DIR to change it), with Debian's MinGW-w64.
# Installs the cross compiler and Wine when missing. GeographicLib,
# Nettle and SQLite are built from Debian's source packages, GoogleTest
# from the machine's /usr/src/googletest, and the transfer library's
# headers come from Debian's curl source, into a cache folder outside the clone
# (ZEB_WINDOWS_CACHE, default ~/.cache/zebrune-windows) named by their
# versions and the compiler's, and reused when present. Extra arguments
# go to cmake. ZEB_WERROR=1 makes warnings errors.
#
# The windows (zebrune.exe and the window tests) need Qt for Windows:
#   scripts/build-windows.sh --with-qt   (or ZEB_WINDOWS_QT=1)
# builds Qt 6 (Core, Gui, Widgets, Test, Svg and the windows and offscreen
# platforms) from Debian's qt6-base and qt6-svg source packages, at the
# versions installed for Linux, into the cache beside the other libraries
# (a few minutes' work, done once). Whenever that Qt is in the cache the
# windows are built, asked or not; without it the build is that of the
# programs without windows, as before. The script says which it did.
#   scripts/build-windows.sh --zip
# builds as above and then makes the zip a Windows user unpacks
# (build-windows/zebrune-VERSION-win64.zip) with cpack.
set -euo pipefail
cd "$(dirname "$0")/.."
with_qt=${ZEB_WINDOWS_QT:-0}
zip=0
cmake_arguments=()
for argument in "$@"; do
  case $argument in
    --with-qt) with_qt=1 ;;
    --zip) zip=1 with_qt=1 ;;
    *) cmake_arguments+=("$argument") ;;
  esac
done
source=$PWD
dir=${BUILD_DIR:-build-windows}
jobs=${ZEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
mingw=x86_64-w64-mingw32
toolchain=$source/cmake/mingw-w64-x86_64.cmake

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# The cross compiler, Wine to run what it builds, dpkg-source to unpack
# source packages, and tclsh, which joins SQLite's sources into one file.
packages=(g++-mingw-w64-x86-64-posix wine64 dpkg-dev cmake ninja-build pkg-config googletest tcl)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The version a source package has on this machine: that of one of its
# binary packages, without a binary-only rebuild's suffix.
source_version() {
  local version
  version=$(apt-cache policy "$1" | awk '/Installed:/ && $2 != "(none)" {print $2; exit} /Candidate:/ {c=$2} END {if (c) print c}' | head -1)
  [ -n "$version" ] || { echo "No version of $1 is known to apt" >&2; exit 1; }
  echo "${version%+b[0-9]*}"
}
geographiclib_version=$(source_version libgeographiclib-dev)
nettle_version=$(source_version nettle-dev)
sqlite_version=$(source_version libsqlite3-dev)
curl_version=$(source_version libcurl4-openssl-dev)
googletest_version=$(dpkg-query -W -f='${Version}' googletest)
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)

cache=${ZEB_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zebrune-windows}
deps=$cache/deps-geographiclib-$geographiclib_version-nettle-$nettle_version-sqlite-$sqlite_version-curl-$curl_version
deps+=-googletest-$googletest_version-mingw-$compiler_version
deps=${deps//[:~]/_}

# A private apt configuration with a deb-src line for this machine's own
# suite and archive, so that the machine's sources stay as they are.
private_apt() {
  local apt=$cache/apt
  local suite archive
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  archive=$(
    {
      awk '/^URIs:/ {print $2}' /etc/apt/sources.list.d/*.sources 2>/dev/null
      awk '$1 == "deb" && $3 == "'"$suite"'" {print $2}' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
    } | grep -v -- '-security' | head -1)
  [ -n "$archive" ] || { echo "No Debian archive found in this machine's apt sources" >&2; exit 1; }
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/sources.list.d" "$apt/preferences.d"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $suite main" >"$apt/sources.list"
  cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::Etc::Preferences "$apt/preferences.d";
Dir::Etc::PreferencesParts "$apt/preferences.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt";
Dir::Cache::Archives "$apt/archives";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
APT::Sandbox::User "root";
EOF
  APT_CONFIG=$apt/apt.conf apt-get update -q >/dev/null
  echo "$apt/apt.conf"
}

# Unpacks a Debian source package at a version into the current folder;
# prints the folder it made.
unpack_source() {
  local conf=$1 name=$2 version=$3
  APT_CONFIG=$conf apt-get source -q --only-source "$name=$version" >/dev/null
  find . -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -1
}

build_geographiclib() {
  local folder=$1
  cmake -S "$folder" -B "$folder/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF -DBUILD_DOCUMENTATION=OFF -DBUILD_MANPAGES=OFF \
    >/dev/null
  cmake --build "$folder/build" -j "$jobs" >/dev/null
  cmake --install "$folder/build" >/dev/null
}

build_nettle() {
  local folder=$1
  # The tarball's autoconf outputs, made newer than their inputs, so that
  # make does not ask for autoconf.
  (cd "$folder" && touch aclocal.m4 configure config.h.in Makefile.in ./*.in 2>/dev/null || true)
  (cd "$folder" && ./configure -q --host=$mingw CC=$mingw-gcc-posix --prefix="$deps" --disable-shared \
    --enable-mini-gmp --disable-assembler --disable-documentation --disable-openssl --disable-public-key >/dev/null \
    && make -s -j "$jobs" libnettle.a >/dev/null && make -s install-headers install-static install-pkgconfig >/dev/null)
}

# SQLite as one static library. Its sources are joined into one file by
# the build machine's own tools (configured for this machine), and that
# file is compiled with MinGW with the options of Debian's own build
# (debian/rules, and its configure's FTS4, FTS5 and math functions), so
# that the database behaves as the Linux package does.
sqlite_options=(-DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3
  -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_FTS4 -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1
  -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ALLOW_ROWID_IN_VIEW
  -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1
  -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3_TOKENIZER=1 -DSQLITE_USE_URI=1
  -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_SESSION -DSQLITE_ENABLE_STMTVTAB
  -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_ENABLE_MATH_FUNCTIONS)
build_sqlite() {
  local folder=$1
  (cd "$folder" && ./configure -q --disable-tcl >/dev/null && make -s -j "$jobs" sqlite3.c >/dev/null)
  mkdir -p "$deps/include" "$deps/lib/pkgconfig"
  $mingw-gcc-posix -c -O2 -fno-strict-aliasing "${sqlite_options[@]}" "$folder/sqlite3.c" -o "$folder/sqlite3.o"
  $mingw-ar rcs "$deps/lib/libsqlite3.a" "$folder/sqlite3.o"
  cp "$folder/sqlite3.h" "$folder/sqlite3ext.h" "$deps/include/"
  cat >"$deps/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$deps
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: ${sqlite_version%%-*}
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

# The transfer library's public headers alone: the programs load the
# library when a transfer starts, so none is linked. curl's headers are
# the same on every system (they pick their types by the compiler's own
# macros; those installed for Linux are the same files), and the source
# package gives them at the version apt knows without the Linux
# development package.
install_curl_headers() {
  local folder=$1
  mkdir -p "$deps/include/curl" "$deps/lib/pkgconfig"
  cp "$folder"/include/curl/*.h "$deps/include/curl/"
  cat >"$deps/lib/pkgconfig/libcurl.pc" <<EOF
prefix=$deps
includedir=\${prefix}/include

Name: libcurl
Description: Headers of the transfer library, which the programs load when a transfer starts
Version: ${curl_version%%-*}
Cflags: -I\${includedir}
EOF
}

build_googletest() {
  local folder=$1
  cmake -S /usr/src/googletest -B "$folder" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF >/dev/null
  cmake --build "$folder" -j "$jobs" >/dev/null
  cmake --install "$folder" >/dev/null
}

if [ ! -f "$deps/.complete" ]; then
  echo "Building GeographicLib $geographiclib_version, Nettle $nettle_version, SQLite $sqlite_version and" \
    "GoogleTest $googletest_version for Windows, with the headers of curl $curl_version"
  rm -rf "$deps"
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  conf=$(private_apt)
  (
    cd "$work"
    build_geographiclib "$(unpack_source "$conf" geographiclib "$geographiclib_version")"
    build_nettle "$(unpack_source "$conf" nettle "$nettle_version")"
    build_sqlite "$(unpack_source "$conf" sqlite3 "$sqlite_version")"
    install_curl_headers "$(unpack_source "$conf" curl "$curl_version")"
    build_googletest "$work/googletest"
  )
  touch "$deps/.complete"
fi

# Qt for Windows, shared libraries, from Debian's source packages with the
# Linux Qt's own tools (moc, rcc, uic) as the host tools. Only what the
# programs use is built: no SQL, network, D-Bus, OpenGL, printing,
# examples or tests. The tarball has no wintab.h, so no tablet events.
qt_version=$(source_version qt6-base-dev)
qt_svg_version=$(source_version qt6-svg-dev)
qt=$cache/qt-$qt_version-svg-$qt_svg_version-mingw-$compiler_version
qt=${qt//[:~]/_}
qt_host_cmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6/Qt6Config.cmake$')")")
qt_options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR="$qt_host_cmake" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_pkg_config=OFF)

# Configures, builds and installs one Qt module's source tree into $qt;
# the seconds of each step go to $qt/build-times.
build_qt_module() {
  local name=$1 folder=$2 start configured built
  start=$(date +%s)
  cmake -S "$folder" -B "$folder/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZEB_DEPS="$qt" \
    -DCMAKE_INSTALL_PREFIX="$qt" -DCMAKE_PREFIX_PATH="$qt" "${qt_options[@]}" >"$folder/configure.log" 2>&1 \
    || { tail -40 "$folder/configure.log" >&2; return 1; }
  configured=$(date +%s)
  cmake --build "$folder/build" -j "$jobs" >"$folder/build.log" 2>&1 || { tail -40 "$folder/build.log" >&2; return 1; }
  cmake --install "$folder/build" >/dev/null
  built=$(date +%s)
  echo "$name: configured in $((configured - start)) s, built and installed in $((built - configured)) s at -j$jobs" \
    | tee -a "$qt/build-times"
}

# Qt SVG (the SVG icon engine and image format, and the map's SVG export)
# is built on top of a finished Qt, and tried again on a later run when its
# source could not be had; the windows build without it meanwhile.
if [ "$with_qt" = 1 ] && [ ! -f "$qt/.complete" ]; then
  echo "Building Qt $qt_version for Windows"
  rm -rf "$qt"
  mkdir -p "$qt" "$cache"
  qt_work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$qt_work"' EXIT
  conf=$(private_apt)
  (cd "$qt_work" && build_qt_module qtbase "$(unpack_source "$conf" qt6-base "$qt_version")")
  touch "$qt/.complete"
  rm -rf "$qt_work"
fi
if [ -f "$qt/.complete" ] && [ ! -f "$qt/.svg-complete" ]; then
  qt_work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$qt_work"' EXIT
  conf=$(private_apt)
  svg_source=$(cd "$qt_work" && unpack_source "$conf" qt6-svg "$qt_svg_version" 2>/dev/null) || svg_source=
  if [ -n "$svg_source" ]; then
    echo "Building Qt SVG $qt_svg_version for Windows"
    (cd "$qt_work" && build_qt_module qtsvg "$svg_source")
    touch "$qt/.svg-complete"
  else
    echo "Qt SVG: the source of qt6-svg $qt_svg_version could not be fetched; the windows build without it" \
      "(the map exports PNG only), and the next run tries again"
  fi
  rm -rf "$qt_work"
fi
gui=(-DZEB_GUI=OFF)
if [ -f "$qt/.complete" ]; then
  echo "windows: built, with the Qt for Windows in $qt"
  gui=(-DZEB_GUI=ON -DZEB_QT="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$qt_host_cmake")
else
  echo "windows: not built, no cached Qt in $qt (scripts/build-windows.sh --with-qt builds it)"
fi

# The licences of what the Windows programs hold besides their own code,
# for the zip: Debian's copyright files of the packages they were built
# from (with the licence texts they point to), and where Qt's source is.
write_licences() {
  local folder=$1 doc=/usr/share/doc licences=/usr/share/common-licenses
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$doc/libgeographiclib-dev/copyright" "$folder/GeographicLib.txt"
  cp "$doc/nettle-dev/copyright" "$folder/Nettle.txt"
  cp "$doc/libsqlite3-dev/copyright" "$folder/SQLite.txt"
  cp "$doc/mingw-w64-common/copyright" "$folder/MinGW-w64-runtime.txt"
  cp "$doc/gcc-mingw-w64-base/copyright" "$folder/GCC-runtime-libraries.txt"
  cp "$licences/LGPL-3" "$folder/LGPL-3.txt"
  cp "$licences/GPL-3" "$folder/GPL-3.txt"
  cp "$licences/GPL-2" "$folder/GPL-2.txt"
  cat >"$folder/README.txt" <<EOF
Zebrune's own licence is LICENSE, beside the programs. The programs also hold:
- GeographicLib $geographiclib_version (MIT/Expat licence): GeographicLib.txt
- Nettle $nettle_version (GNU LGPL version 3 or GNU GPL version 2 or later): Nettle.txt,
  LGPL-3.txt, GPL-3.txt, GPL-2.txt
- SQLite $sqlite_version (public domain): SQLite.txt
- the runtime libraries of MinGW-w64 and GCC (${compiler_version}; the GCC Runtime
  Library Exception, and the MinGW-w64 runtime's own licences): MinGW-w64-runtime.txt,
  GCC-runtime-libraries.txt
Each .txt file of a library is the copyright file of the Debian package it was
built from. The Qt libraries are described in Qt.txt.
EOF
  if [ -f "$qt/.complete" ]; then
    cp "$doc/libqt6core6/copyright" "$folder/Qt-base.txt"
    [ ! -f "$qt/.svg-complete" ] || cp "$doc/libqt6svg6/copyright" "$folder/Qt-SVG.txt"
    local svg_dll= svg_notice= svg_source= svg_get= svg_snapshot=
    if [ -f "$qt/.svg-complete" ]; then
      svg_dll=", Qt6Svg" svg_notice=" and Qt-SVG.txt" svg_source=", and qt6-svg, version $qt_svg_version,"
      svg_get=" qt6-svg=$qt_svg_version"
      svg_snapshot=$'\nand https://snapshot.debian.org/package/qt6-svg/'"$qt_svg_version/"
    fi
    cat >"$folder/Qt.txt" <<EOF
zebrune.exe uses the Qt libraries, Qt ${qt_version%%+*}: the DLL files beside it (Qt6Core,
Qt6Gui, Qt6Widgets$svg_dll) and its plugins in platforms/, styles/, imageformats/
and iconengines/. Qt is used under the GNU Lesser General Public License
version 3 (LGPL-3.txt, which adds to the GNU General Public License version 3 in
GPL-3.txt). Qt's copyright notices are in Qt-base.txt$svg_notice.

Qt is linked as shared libraries: you may replace these DLL files with your own
build of the same version of Qt (MinGW-w64, 64-bit).

The source of these libraries is that of Debian's source package qt6-base,
version $qt_version$svg_source built unchanged with MinGW-w64 by
scripts/build-windows.sh in Zebrune's source. On Debian 12:
    apt-get source qt6-base=$qt_version$svg_get
or from the Debian archive: https://snapshot.debian.org/package/qt6-base/$qt_version/$svg_snapshot
EOF
  fi
}
licences_folder=$(realpath -m "$dir")/licences
mkdir -p "$dir"
write_licences "$licences_folder"

werror=()
[ "${ZEB_WERROR:-}" = 1 ] && werror=(-DZEB_WERROR=ON)
# The programs a Windows user unpacks: optimised as on Linux, without
# debugging information, which the zip does not carry.
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZEB_DEPS="$deps" "${gui[@]}" -DZEB_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DZEB_WINDOWS_LICENCES="$licences_folder" "${werror[@]}" "${cmake_arguments[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"

if [ "$zip" = 1 ]; then
  (cd "$dir" && cpack -G ZIP >/dev/null)
  echo "The zip: $(ls "$dir"/zebrune-*-win64.zip)"
fi
