# The zip a Windows user unpacks (cpack -G ZIP): the programs at its top
# with their help pages, the magnetic model and the licences, and, with
# the windows, the Qt libraries and plugins they load and the MinGW
# runtime libraries Qt's DLLs link. The same libraries are laid into the
# program folder of the build, so that the programs and the window tests
# run from there as from the zip.
#   ZEB_WINDOWS_LICENCES: a folder of the other libraries' licences, which
#   scripts/build-windows.sh gathers from the packages it builds them from.

install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION help)
install(FILES ${ZEB_SCREENSHOTS} DESTINATION help)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/data/WMM2025.COF ${CMAKE_SOURCE_DIR}/data/README.md DESTINATION magnetic-model)
set(ZEB_WINDOWS_LICENCES "" CACHE PATH "Folder of the licences of the libraries the Windows programs hold")
if(ZEB_WINDOWS_LICENCES)
  install(DIRECTORY ${ZEB_WINDOWS_LICENCES}/ DESTINATION licences)
endif()

if(ZEB_GUI)
  # Qt's libraries, and its plugins by the folder Qt looks for them in
  # beside the program: the platform, the styles, the image formats
  # (the SVG icon and any picture a dialog reads) and the SVG icon engine.
  set(qt_libraries Qt6::Core Qt6::Gui Qt6::Widgets)
  set(qt_plugins
    platforms Qt6::QWindowsIntegrationPlugin
    styles Qt6::QWindowsVistaStylePlugin
    imageformats Qt6::QICOPlugin
    imageformats Qt6::QJpegPlugin
    imageformats Qt6::QGifPlugin)
  if(TARGET Qt6::Svg)
    list(APPEND qt_libraries Qt6::Svg)
    list(APPEND qt_plugins imageformats Qt6::QSvgPlugin iconengines Qt6::QSvgIconPlugin)
  endif()
  # Only the tests: the offscreen platform and the test library.
  set(qt_test_plugins platforms Qt6::QOffscreenIntegrationPlugin)
  set(qt_test_libraries Qt6::Test)

  # Qt's DLLs link the C++ runtime of the compiler as DLLs too (the
  # programs themselves link it in).
  set(mingw_runtime)
  foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name} OUTPUT_VARIABLE file
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
      message(FATAL_ERROR "The compiler names no ${name}")
    endif()
    get_filename_component(file "${file}" REALPATH)
    list(APPEND mingw_runtime ${file})
  endforeach()

  set(copies)
  foreach(library IN LISTS qt_libraries qt_test_libraries)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${library}> ${ZEB_PROGRAM_FOLDER})
  endforeach()
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${mingw_runtime} ${ZEB_PROGRAM_FOLDER})
  set(plugin_pairs ${qt_plugins} ${qt_test_plugins})
  while(plugin_pairs)
    list(POP_FRONT plugin_pairs folder plugin)
    list(APPEND copies
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ZEB_PROGRAM_FOLDER}/${folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}> ${ZEB_PROGRAM_FOLDER}/${folder})
  endwhile()
  add_custom_target(windows_runtime ALL ${copies}
    COMMENT "Laying Qt's libraries and plugins and the MinGW runtime into the program folder")

  foreach(library IN LISTS qt_libraries)
    install(FILES $<TARGET_FILE:${library}> DESTINATION .)
  endforeach()
  install(FILES ${mingw_runtime} DESTINATION .)
  set(plugin_pairs ${qt_plugins})
  while(plugin_pairs)
    list(POP_FRONT plugin_pairs folder plugin)
    install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${folder})
  endwhile()
endif()

set(CPACK_PACKAGE_NAME zebrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zebrune developers")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
# One folder in the zip, named with the version, which is the program folder.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
