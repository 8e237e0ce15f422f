# SPDX-License-Identifier: MIT
# Run by CPack's External generator with the package's files staged in
# CPACK_TEMPORARY_DIRECTORY: writes the list of files the uninstaller removes (its
# own files only, so a folder the user chose that holds other files keeps them), then
# makes the installer with makensis.

file(GLOB_RECURSE staged RELATIVE ${CPACK_TEMPORARY_DIRECTORY} LIST_DIRECTORIES true
     ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT staged)
set(files "")
set(folders "")
foreach(entry IN LISTS staged)
  string(REPLACE "/" "\\" windows_entry "${entry}")
  if(IS_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}/${entry})
    # Deepest first, so that each folder is empty when its turn comes.
    list(PREPEND folders "  RMDir \"$INSTDIR\\${windows_entry}\"\n")
  else()
    string(APPEND files "  Delete \"$INSTDIR\\${windows_entry}\"\n")
  endif()
endforeach()
string(REPLACE ";" "" folders "${folders}")
set(listing ${CPACK_TOPLEVEL_DIRECTORY}/uninstall-files.nsh)
file(WRITE ${listing} "${files}${folders}")

file(TO_NATIVE_PATH ${CPACK_TEMPORARY_DIRECTORY} staging)
set(output ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_VERDAXO_SETUP_NAME})
execute_process(
  COMMAND ${CPACK_VERDAXO_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DSTAGING=${CPACK_TEMPORARY_DIRECTORY}
          -DUNINSTALL_FILES=${listing} -DOUTFILE=${output} ${CPACK_VERDAXO_NSIS_SCRIPT}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "makensis failed on ${CPACK_VERDAXO_NSIS_SCRIPT}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${output})
