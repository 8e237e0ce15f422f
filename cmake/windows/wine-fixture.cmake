# SPDX-License-Identifier: MIT
# Read by CTest in each test folder of the Windows build, after the folder's tests are
# known (those GoogleTest lists when CTest starts included): each test needs the Wine
# fixture, whose cleanup, wine.stop, ends the persistent wineserver after the last of
# them, whether they passed or not.
get_cmake_property(verdaxo_variables VARIABLES)
foreach(verdaxo_variable IN LISTS verdaxo_variables)
  if(verdaxo_variable MATCHES "_TESTS$")
    foreach(verdaxo_test IN LISTS ${verdaxo_variable})
      set_tests_properties("${verdaxo_test}" PROPERTIES FIXTURES_REQUIRED wine)
    endforeach()
  endif()
endforeach()
# The cases of the shared suites that cannot hold on Windows (tests/windows).
foreach(verdaxo_test IN LISTS VERDAXO_WINDOWS_NOT_RUN)
  set_tests_properties("${verdaxo_test}" PROPERTIES DISABLED TRUE)
endforeach()
