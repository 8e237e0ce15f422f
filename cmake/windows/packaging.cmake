# SPDX-License-Identifier: MIT
# The Windows packages, into the build folder (`cmake --workflow --preset windows`):
#   Verdaxo-<version>-setup.exe     an installer for one user, without administrator
#                                   rights (packaging/windows/verdaxo.nsi.in)
#   Verdaxo-<version>-portable.zip  the same files to unpack anywhere
# Both hold the programs (the window verdaxo.exe, component "window", and
# verdaxo-cli.exe, component "cli"), the help pages in "Help" beside them and the licence.
# The installer is made with the build (the target verdaxo_setup: the files installed
# into a staging folder, then cmake/windows/nsis-package.cmake), so that the tests
# install the very file that ships; the zip is made by CPack (cpack --preset windows).

set(VERDAXO_CLI_COMPONENT cli)
set(VERDAXO_WINDOW_COMPONENT window)

find_program(VERDAXO_MAKENSIS makensis REQUIRED)

# The help's Windows pages (help/CMakeLists.txt makes them).
install(DIRECTORY ${PROJECT_BINARY_DIR}/help/windows/ DESTINATION Help
        COMPONENT ${VERDAXO_CLI_COMPONENT})
# The licence with the help, not beside the programs: a folder of result files that the
# window or verdaxo-cli starts in (the unpacked zip's own, say) lists no text of ours.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION Help RENAME LICENSE.txt
        COMPONENT ${VERDAXO_CLI_COMPONENT})

set(VERDAXO_SETUP ${PROJECT_BINARY_DIR}/Verdaxo-${PROJECT_VERSION}-setup.exe)
set(nsis_script ${PROJECT_BINARY_DIR}/packaging/verdaxo.nsi)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/verdaxo.nsi.in ${nsis_script} @ONLY)
set(staging ${PROJECT_BINARY_DIR}/packaging/staging)
add_custom_command(
  OUTPUT ${VERDAXO_SETUP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --component ${VERDAXO_CLI_COMPONENT}
          --prefix ${staging} --strip
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --component ${VERDAXO_WINDOW_COMPONENT}
          --prefix ${staging} --strip
  COMMAND ${CMAKE_COMMAND} -DSTAGING=${staging} -DMAKENSIS=${VERDAXO_MAKENSIS}
          -DNSIS_SCRIPT=${nsis_script} -DOUTPUT=${VERDAXO_SETUP}
          -P ${CMAKE_CURRENT_LIST_DIR}/nsis-package.cmake
  DEPENDS verdaxo-cli verdaxo verdaxo_help_pages ${PROJECT_SOURCE_DIR}/LICENSE ${nsis_script}
          ${PROJECT_SOURCE_DIR}/win32/verdaxo.ico
          ${CMAKE_CURRENT_LIST_DIR}/nsis-package.cmake
  COMMENT "Making the installer ${VERDAXO_SETUP}"
  VERBATIM)
add_custom_target(verdaxo_setup ALL DEPENDS ${VERDAXO_SETUP})

set(CPACK_PACKAGE_NAME Verdaxo)
set(CPACK_PACKAGE_VENDOR Verdaxo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Verdaxo-${PROJECT_VERSION}-portable)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_COMPONENTS_ALL ${VERDAXO_CLI_COMPONENT} ${VERDAXO_WINDOW_COMPONENT})
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_GENERATOR ZIP)

include(CPack)
