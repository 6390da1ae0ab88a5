# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which std::thread and std::future need). The programs run under
# Wine on the build machine, so tests and generated steps can run them.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZEB_DEPS=FOLDER ...
# ZEB_DEPS is the prefix holding the libraries built for Windows
# (GeographicLib, Nettle, GoogleTest), as scripts/build-windows.sh lays it;
# ZEB_QT, when the windows are built, the prefix of Qt for Windows (whose
# tools are the build machine's: QT_HOST_PATH).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEB_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEB_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEB_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEB_MINGW}-windres)

set(ZEB_DEPS "" CACHE PATH "Prefix of the libraries built for Windows")
set(ZEB_QT "" CACHE PATH "Prefix of Qt built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${ZEB_MINGW} ${ZEB_DEPS} ${ZEB_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks at the Windows libraries alone, never the machine's.
# (The file is read again for each compiler check, where ZEB_DEPS is not
# set: the first reading's setting stays.)
if(ZEB_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} "${ZEB_DEPS}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# Programs of the build (tests, their discovery) run through Wine.
find_program(ZEB_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZEB_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEB_WINE})
endif()
