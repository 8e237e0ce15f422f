# The Debian package of the whole program: the window, the command line, the live
# office plugin, the help pages, the desktop entry and the icons. Build it with `cpack -G DEB` in a build tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verdaxo)
set(CPACK_PACKAGE_VENDOR Verdaxo)
set(CPACK_PACKAGE_CONTACT "Verdaxo <dev@verdaxo.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Summary workbook of pupils' career-guidance test results")
set(CPACK_PACKAGE_DESCRIPTION "A small Russian-language window for school psychologists \
that turns a folder of per-pupil test result files into one summary, filled live in \
LibreOffice Calc where it is installed and written as an .xlsx workbook otherwise; \
verdaxo-cli does the same from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Verdaxo <dev@verdaxo.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libxlsxwriter4, fonts-liberation, xdg-utils")
# The live summary needs LibreOffice Calc; without it the program writes .xlsx files,
# so the office is recommended, not required (the plugin is loaded only when present).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc")
include(CPack)
