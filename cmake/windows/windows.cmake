# SPDX-License-Identifier: MIT
# The Windows build (cross-built with cmake/windows/mingw-w64.cmake): what differs
# from the Linux build before any target is made. Included by the top-level
# CMakeLists.txt on WIN32 only.
#
# - The cross libraries are built on first configure (scripts/windows-deps.sh) and
#   kept in VERDAXO_WINDOWS_DEPS.
# - No Qt window (its Windows twin is a program of its own), no live office plugin,
#   no manual pages and no Debian packages; an installer and a zip instead
#   (cmake/windows/packaging.cmake).
# - Every program carries one manifest (UTF-8 as its code page, long paths, the
#   Windows versions it was made for), so the C library's and libxlsxwriter's narrow
#   file names are UTF-8 as ours are.
# - Tests run under Wine (cmake/windows/wine-run.sh.in), one prefix for the build
#   folder, its server started once and stopped by the test wine.stop. Every prefix
#   of the build is made by cmake/windows/wine-prefix.sh.in: crashes end at once,
#   and Wine sees only the fonts the install script installs.

set(VERDAXO_BUILD_APP OFF CACHE BOOL "Build the Qt window" FORCE)
set(VERDAXO_BUILD_CALC OFF CACHE BOOL "Build the live LibreOffice Calc plugin" FORCE)
set(VERDAXO_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-deps.sh
                          ${VERDAXO_WINDOWS_DEPS}/..
                  RESULT_VARIABLE deps_failed)
  if(deps_failed)
    message(FATAL_ERROR "Building the cross libraries failed (scripts/windows-deps.sh); "
                        "scripts/install-deps.sh installs what they are built from")
  endif()
endif()

# Programs are installed flat: the .exe, its help pages and licence in one folder.
set(CMAKE_INSTALL_BINDIR .)

# Static archives alone (zlib's among them), never a DLL's import library: the
# platform's defaults, read after the toolchain file, put ".dll.a" first.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

set(VERDAXO_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/verdaxo.manifest)
set(VERDAXO_MANIFEST_OBJECT ${PROJECT_BINARY_DIR}/windows/manifest.o)
configure_file(${CMAKE_CURRENT_LIST_DIR}/manifest.rc.in ${PROJECT_BINARY_DIR}/windows/manifest.rc
               @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${VERDAXO_MANIFEST})
execute_process(COMMAND ${CMAKE_RC_COMPILER} -O coff ${PROJECT_BINARY_DIR}/windows/manifest.rc
                        ${VERDAXO_MANIFEST_OBJECT}
                RESULT_VARIABLE manifest_failed)
if(manifest_failed)
  message(FATAL_ERROR "windres could not compile the manifest")
endif()
# Every executable gets it, unless it is a test of life without it; a library never does.
add_link_options("$<$<AND:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>,$<NOT:$<BOOL:$<TARGET_PROPERTY:VERDAXO_NO_MANIFEST>>>>:${VERDAXO_MANIFEST_OBJECT}>")

if(CMAKE_CROSSCOMPILING)
  find_program(VERDAXO_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(VERDAXO_WINE64 wine64)
  find_program(VERDAXO_WINESERVER wineserver)
  if(NOT VERDAXO_WINE64 OR NOT VERDAXO_WINESERVER)
    message(FATAL_ERROR "The Windows build runs its tests under Wine (wine64, wineserver): "
                        "run scripts/install-deps.sh")
  endif()
  # What every prefix of the build gets: its settings, and the fonts it may see (those
  # of fonts-liberation, which scripts/install-deps.sh installs).
  set(VERDAXO_WINE_FONT_FOLDER /usr/share/fonts/truetype/liberation)
  if(NOT EXISTS ${VERDAXO_WINE_FONT_FOLDER}/LiberationSans-Regular.ttf)
    message(FATAL_ERROR "The Windows tests show their windows in Liberation Sans "
                        "(fonts-liberation): run scripts/install-deps.sh")
  endif()
  set(VERDAXO_WINE_FONT_CACHE ${PROJECT_BINARY_DIR}/wine-fonts/cache)
  set(VERDAXO_WINE_FONTCONFIG ${PROJECT_BINARY_DIR}/wine-fonts/fonts.conf)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-fonts.conf.in ${VERDAXO_WINE_FONTCONFIG} @ONLY)
  set(VERDAXO_WINE_SETTINGS ${CMAKE_CURRENT_LIST_DIR}/wine-settings)
  set(VERDAXO_WINE_PREFIX_SCRIPT ${PROJECT_BINARY_DIR}/wine-prefix)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh.in ${VERDAXO_WINE_PREFIX_SCRIPT} @ONLY)
  set(VERDAXO_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
  # Tests are listed when CTest runs, under the server of that run.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
