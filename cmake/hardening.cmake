# SPDX-License-Identifier: MIT
# Hardening as the distribution builds its packages: stack protector (strong), checked
# libc calls (_FORTIFY_SOURCE=2, which needs an optimised build), position-independent
# executables and a read-only relocation table bound at start-up (-z relro -z now).
# On Windows the linker's defaults already give ASLR and DEP (dynamicbase, nxcompat,
# high-entropy-va); relro is a notion of ELF alone.
# Left out of the sanitizer and fuzzing builds, whose instrumentation does that work.

if(NOT VERDAXO_HARDEN OR VERDAXO_SANITIZE OR VERDAXO_BUILD_FUZZ)
  return()
endif()

add_compile_options(-fstack-protector-strong)
# A toolchain may define its own level already; ours is the one that counts.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
if(WIN32)
  # MinGW keeps the guard and the checked calls in libssp, which the driver links
  # (statically, as everything) when it sees the option at link time too.
  add_link_options(-fstack-protector-strong LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options(LINKER:-z,relro LINKER:-z,now)
