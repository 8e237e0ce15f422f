# SPDX-License-Identifier: MIT
# The Debian packages: two from one build (`cmake --workflow --preset release`, or
# `cpack -G DEB` in any build tree).
#
#   package      component                    holds
#   verdaxo-cli  ${VERDAXO_CLI_COMPONENT}     the command-line front alone: no Qt
#   verdaxo      ${VERDAXO_WINDOW_COMPONENT}  the window, its help pages, icons, desktop
#                                             entry and metainfo, the live office plugin
#                                             (under ${CMAKE_INSTALL_LIBDIR}/verdaxo)
#
# Every install() rule names the component of its package, for instance
#   install(TARGETS plugin LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/verdaxo
#           COMPONENT ${VERDAXO_WINDOW_COMPONENT})
# A rule without COMPONENT would land in no package: configuring stops on it.
# A build without the window (VERDAXO_BUILD_APP=OFF) packages verdaxo-cli alone.
#
# Library dependencies are found by dpkg-shlibdeps; only what no ELF file shows is
# written here. Included by the top-level CMakeLists.txt before any install() rule.

set(VERDAXO_CLI_COMPONENT cli)
set(VERDAXO_WINDOW_COMPONENT window)

set(VERDAXO_MAINTAINER "Verdaxo <dev@verdaxo.example>")
set(VERDAXO_HOMEPAGE "https://verdaxo.example")
# The packaging revision: raised when the packages change but the program does not.
set(VERDAXO_DEBIAN_REVISION 1)
set(VERDAXO_DEBIAN_VERSION ${PROJECT_VERSION}-${VERDAXO_DEBIAN_REVISION})

# Packaged directories are 0755 whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# gzip -9n, as Debian wants compressed documentation: maximal, and no name or time in
# the header, so that two builds give the same bytes.
find_program(VERDAXO_GZIP gzip REQUIRED)

# The changelog and the copyright file in the doc folder of each package, and its
# lintian overrides (each with the reason beside it).
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND ${VERDAXO_GZIP} -9nkf changelog.Debian
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/packaging
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
  VERBATIM)
add_custom_target(verdaxo_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)

function(verdaxo_package_documents component package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
                ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/${package}.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME ${package}
          COMPONENT ${component})
endfunction()

verdaxo_package_documents(${VERDAXO_CLI_COMPONENT} verdaxo-cli)
set(CPACK_COMPONENTS_ALL ${VERDAXO_CLI_COMPONENT})
if(VERDAXO_BUILD_APP)
  verdaxo_package_documents(${VERDAXO_WINDOW_COMPONENT} verdaxo)
  list(APPEND CPACK_COMPONENTS_ALL ${VERDAXO_WINDOW_COMPONENT})
endif()

# At the end of configuring: every install() rule belongs to a package.
function(verdaxo_check_install_components)
  get_cmake_property(components COMPONENTS)
  list(REMOVE_ITEM components ${VERDAXO_CLI_COMPONENT} ${VERDAXO_WINDOW_COMPONENT})
  if(components)
    message(FATAL_ERROR "install() rules outside the packages' components (${components}): "
                        "give each COMPONENT \${VERDAXO_CLI_COMPONENT} or "
                        "\${VERDAXO_WINDOW_COMPONENT} (cmake/packaging.cmake)")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL verdaxo_check_install_components)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verdaxo)
set(CPACK_PACKAGE_VENDOR Verdaxo)
set(CPACK_PACKAGE_CONTACT ${VERDAXO_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${VERDAXO_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VERDAXO_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VERDAXO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SOURCE verdaxo)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The first line is the synopsis; lines stay within 80 columns.
set(CPACK_DEBIAN_CLI_PACKAGE_NAME verdaxo-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "summary workbook of pupils' test results, command-line front
Verdaxo turns a folder of per-pupil career-guidance test result files
(Windows-1251 text) into one summary .xlsx workbook: a row per pupil with
thirteen columns, a row of averages and a legend of the codes.
.
This package holds verdaxo-cli, which builds the summary from the command
line, for batch use and scripts. It needs no graphical environment.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME verdaxo)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "summary workbook of pupils' test results
Verdaxo turns a folder of per-pupil career-guidance test result files
(Windows-1251 text) into one summary .xlsx workbook: a row per pupil with
thirteen columns, a row of averages and a legend of the codes. School
psychologists and career counsellors use it.
.
This package holds the small Russian-language window with its help pages.
With LibreOffice Calc installed, the summary can be built live in the
office.")
# Opening the help pages takes xdg-open; the window's font falls back to Liberation
# Sans. Neither shows in a library dependency.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "xdg-utils, fonts-liberation")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "libreoffice-calc")

include(CPack)
