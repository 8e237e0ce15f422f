#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the developer build,
# the sanitizer build, the Debian packages (scripts/package-check.sh) and a bounded
# fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize

scripts/package-check.sh

if [ -x scripts/fuzz.sh ]; then
    scripts/fuzz.sh
fi
