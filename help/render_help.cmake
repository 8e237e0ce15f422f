# SPDX-License-Identifier: MIT
# The help pages for one system, from the one set of sources in help/:
#   cmake -DSYSTEM=linux|windows -DSOURCE_DIR=help -DOUTPUT_DIR=folder -P render_help.cmake
# A page is common text but for its blocks of one system, marked
#   <!--linux--> … <!--/linux-->   and   <!--windows--> … <!--/windows-->
# (on lines of their own, or inside a line). The system's own blocks stay without their
# marks; the other system's go, with the line they stand on when they fill it.

cmake_minimum_required(VERSION 3.25)
set(systems linux windows)
if(NOT SYSTEM IN_LIST systems)
  message(FATAL_ERROR "render_help.cmake: SYSTEM must be one of ${systems}, not '${SYSTEM}'")
endif()
list(REMOVE_ITEM systems ${SYSTEM})
set(other ${systems})

# `text` without the blocks of `tag`, into `out`.
function(drop_blocks text tag out)
  set(open "<!--${tag}-->")
  set(close "<!--/${tag}-->")
  string(LENGTH "${close}" close_length)
  set(kept "")
  while(TRUE)
    string(FIND "${text}" "${open}" start)
    if(start EQUAL -1)
      break()
    endif()
    string(FIND "${text}" "${close}" end)
    if(end LESS start)
      message(FATAL_ERROR "render_help.cmake: ${close} without ${open} before it in ${PAGE}")
    endif()
    string(SUBSTRING "${text}" 0 ${start} before)
    math(EXPR after "${end} + ${close_length}")
    string(SUBSTRING "${text}" ${after} -1 text)
    # A block on lines of its own goes with its last line break.
    string(LENGTH "${before}" before_length)
    if(before_length EQUAL 0 OR before MATCHES "\n$")
      string(SUBSTRING "${text}" 0 1 next)
      if(next STREQUAL "\n")
        string(SUBSTRING "${text}" 1 -1 text)
      endif()
    endif()
    string(APPEND kept "${before}")
  endwhile()
  set(${out} "${kept}${text}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${OUTPUT_DIR})
file(GLOB pages RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.htm ${SOURCE_DIR}/*.css)
foreach(PAGE IN LISTS pages)
  file(READ ${SOURCE_DIR}/${PAGE} text)
  drop_blocks("${text}" ${other} text)
  foreach(mark "<!--${SYSTEM}-->" "<!--/${SYSTEM}-->")
    string(REPLACE "\n${mark}\n" "\n" text "${text}")
    string(REPLACE "${mark}" "" text "${text}")
  endforeach()
  if(text MATCHES "<!--/?(linux|windows)-->")
    message(FATAL_ERROR "render_help.cmake: a mark left in ${PAGE}: ${CMAKE_MATCH_0}")
  endif()
  file(WRITE ${OUTPUT_DIR}/${PAGE} "${text}")
endforeach()
