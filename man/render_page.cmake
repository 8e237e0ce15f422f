# SPDX-License-Identifier: MIT
# Renders one language of a bilingual manual page and compresses it as Debian wants.
#   cmake -DSOURCE=page.1.in -DLANGUAGE=en|ru -DVERSION=x.y.z -DOUTPUT=page.1 -DGZIP=gzip
#         -P render_page.cmake
# In the source, a line that starts with "@en " or "@ru " belongs to that language
# only (the marker is dropped); every other line, the roff structure, the synopsis and
# the option names, is shared. @VERSION@ becomes the program's version.

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE LANGUAGE VERSION OUTPUT GZIP)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "render_page.cmake needs -D${variable}=…")
  endif()
endforeach()

file(READ ${SOURCE} page)
# Whole-text replacements: no list splitting, so ";" and "[" in roff stay as they are.
string(PREPEND page "\n")
foreach(other en ru)
  if(NOT other STREQUAL LANGUAGE)
    string(REGEX REPLACE "\n@${other} [^\n]*" "" page "${page}")
  endif()
endforeach()
string(REPLACE "\n@${LANGUAGE} " "\n" page "${page}")
if(page MATCHES "\n@[a-z][a-z] ")
  message(FATAL_ERROR "${SOURCE}: a line for a language other than en and ru")
endif()
string(SUBSTRING "${page}" 1 -1 page)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")

file(WRITE ${OUTPUT} "${page}")
execute_process(COMMAND ${GZIP} -9nf ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip ${OUTPUT}: ${failed}")
endif()
