# SPDX-License-Identifier: MIT
# The Windows packages, into the build folder (`cmake --workflow --preset windows`):
#   Verdaxo-<version>-setup.exe     an installer for one user, without administrator
#                                   rights (packaging/windows/verdaxo.nsi.in)
#   Verdaxo-<version>-portable.zip  the same files to unpack anywhere
# Both hold the programs, the help pages in "Help" beside them and the licence.
# The installer is made by CPack's External generator, which stages the files and
# hands them to cmake/windows/nsis-package.cmake; the zip by CPack's ZIP generator.

set(VERDAXO_CLI_COMPONENT cli)
set(VERDAXO_WINDOW_COMPONENT window)

find_program(VERDAXO_MAKENSIS makensis REQUIRED)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION Help COMPONENT ${VERDAXO_CLI_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt
        COMPONENT ${VERDAXO_CLI_COMPONENT})

set(VERDAXO_SETUP_NAME Verdaxo-${PROJECT_VERSION}-setup.exe)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/verdaxo.nsi.in
               ${PROJECT_BINARY_DIR}/packaging/verdaxo.nsi @ONLY)

set(CPACK_PACKAGE_NAME Verdaxo)
set(CPACK_PACKAGE_VENDOR Verdaxo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Verdaxo-${PROJECT_VERSION}-portable)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_COMPONENTS_ALL ${VERDAXO_CLI_COMPONENT})
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/nsis-package.cmake)
set(CPACK_VERDAXO_MAKENSIS ${VERDAXO_MAKENSIS})
set(CPACK_VERDAXO_NSIS_SCRIPT ${PROJECT_BINARY_DIR}/packaging/verdaxo.nsi)
set(CPACK_VERDAXO_SETUP_NAME ${VERDAXO_SETUP_NAME})

include(CPack)
