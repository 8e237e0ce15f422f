# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with MinGW-w64, the posix-threads variant (the win32
# variant has no std::thread). Everything is linked statically, so that a program
# imports only the DLLs every Windows 10/11 has: the compiler's runtime and
# winpthread stay inside the .exe.
#
# The libraries we build for Windows ourselves (libxlsxwriter, GoogleTest; see
# scripts/windows-deps.sh) live in VERDAXO_WINDOWS_DEPS beside MinGW's own sysroot.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VERDAXO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VERDAXO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VERDAXO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VERDAXO_MINGW_TRIPLET}-windres)

if(NOT VERDAXO_WINDOWS_DEPS)
  set(VERDAXO_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../../build/windows-deps/sysroot)
endif()
get_filename_component(VERDAXO_WINDOWS_DEPS ${VERDAXO_WINDOWS_DEPS} ABSOLUTE)
# try_compile projects see the same value.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VERDAXO_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${VERDAXO_MINGW_TRIPLET} ${VERDAXO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks at the cross libraries alone, never at the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${VERDAXO_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(ENV{PKG_CONFIG_PATH} "")

# Linked statically, so that winpthread and the compiler's runtime never come as DLLs
# (cmake/windows/windows.cmake makes find_library take static archives alone).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
