#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the developer build,
# the Windows build (cross-built, tested under Wine against the developer build,
# packaged), the sanitizer build, the Debian packages (scripts/package-check.sh) and
# a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev

# Configure, build, test under Wine, package: the installer and the zip land in
# build/windows/. Its command-line test compares with the developer build above.
CMAKE_BUILD_PARALLEL_LEVEL="$jobs" cmake --workflow --preset windows

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize

scripts/package-check.sh

if [ -x scripts/fuzz.sh ]; then
    scripts/fuzz.sh
fi
