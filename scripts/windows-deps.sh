#!/usr/bin/env bash
# Builds the libraries the Windows build links, for Windows, into a sysroot of their
# own (static archives, headers, pkg-config and CMake package files):
#   scripts/windows-deps.sh [FOLDER]      (default build/windows-deps)
# libxlsxwriter from the distribution's source package (apt-get source; the deb-src
# entry comes from scripts/install-deps.sh), GoogleTest from its sources as the
# distribution installs them. Built once and kept: a later call with the same versions
# returns at once. Nothing here goes into the repository.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${1:-$root/build/windows-deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
sysroot=$deps/sysroot
toolchain=$root/cmake/windows/mingw-w64.cmake
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
googletest_source=/usr/src/googletest

xlsxwriter_version=$(apt-cache showsrc libxlsxwriter 2>/dev/null | awk '/^Version:/ { print $2; exit }')
googletest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || true)
if [ -z "$xlsxwriter_version" ]; then
    echo "windows-deps: apt knows no source of libxlsxwriter; run scripts/install-deps.sh" >&2
    exit 1
fi
if [ -z "$googletest_version" ] || [ ! -f "$googletest_source/CMakeLists.txt" ]; then
    echo "windows-deps: GoogleTest's sources are missing; run scripts/install-deps.sh" >&2
    exit 1
fi
stamp="libxlsxwriter $xlsxwriter_version, googletest $googletest_version, $(cat "$0" "$toolchain" | sha256sum | cut -c1-16)"
if [ -f "$sysroot/built-from" ] && [ "$(cat "$sysroot/built-from")" = "$stamp" ]; then
    exit 0
fi

# One build at a time for the folder.
exec 9>"$deps/.lock"
flock 9
if [ -f "$sysroot/built-from" ] && [ "$(cat "$sysroot/built-from")" = "$stamp" ]; then
    exit 0
fi
echo "windows-deps: building $stamp into $sysroot"
rm -rf "$sysroot" "$deps/build"
mkdir -p "$deps/source" "$deps/build"

upstream=${xlsxwriter_version#*:}
upstream=${upstream%-*}
source_dir=$deps/source/libxlsxwriter-$upstream
if [ ! -f "$source_dir/CMakeLists.txt" ]; then
    (cd "$deps/source" && apt-get source -q libxlsxwriter="$xlsxwriter_version" >/dev/null)
fi

configure() {
    cmake -G Ninja -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DVERDAXO_WINDOWS_DEPS="$sysroot" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$sysroot" -DBUILD_SHARED_LIBS=OFF "${@:3}" >/dev/null
    cmake --build "$2" -j "$jobs" >/dev/null
    cmake --install "$2" >/dev/null
}

# The library's own minizip and temporary files; zlib is MinGW's static one.
configure "$source_dir" "$deps/build/libxlsxwriter" -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF \
    -DBUILD_EXAMPLES=OFF
configure "$googletest_source" "$deps/build/googletest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    -Dgtest_disable_pthreads=OFF

echo "$stamp" >"$sysroot/built-from"
