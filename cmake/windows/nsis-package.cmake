# SPDX-License-Identifier: MIT
# Makes the installer from the files installed into STAGING:
#   cmake -DSTAGING=folder -DMAKENSIS=makensis -DNSIS_SCRIPT=verdaxo.nsi -DOUTPUT=setup.exe -P …
# First the list of what the uninstaller removes is written: its own files only, so a
# folder the user chose that holds other files keeps them.

file(GLOB_RECURSE staged RELATIVE ${STAGING} LIST_DIRECTORIES true ${STAGING}/*)
list(SORT staged)
set(files "")
set(folders "")
foreach(entry IN LISTS staged)
  string(REPLACE "/" "\\" windows_entry "${entry}")
  if(IS_DIRECTORY ${STAGING}/${entry})
    # Deepest first, so that each folder is empty when its turn comes.
    set(folders "  RMDir \"$INSTDIR\\${windows_entry}\"\n${folders}")
  else()
    string(APPEND files "  Delete \"$INSTDIR\\${windows_entry}\"\n")
  endif()
endforeach()
get_filename_component(listing_folder ${NSIS_SCRIPT} DIRECTORY)
set(listing ${listing_folder}/uninstall-files.nsh)
file(WRITE ${listing} "${files}${folders}")

execute_process(
  COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DSTAGING=${STAGING} -DUNINSTALL_FILES=${listing}
          -DOUTFILE=${OUTPUT} ${NSIS_SCRIPT}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "makensis failed on ${NSIS_SCRIPT}")
endif()
