#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the bundled examples.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset dev
cmake --build --preset dev -j "$(nproc)"

cd examples
if [ -x ../build/dev/app/verdaxo ]; then
    exec ../build/dev/app/verdaxo
fi
out="${TMPDIR:-/tmp}/verdaxo-examples.xlsx"
../build/dev/cli/verdaxo-cli --title "Примеры" --output "$out" --folder .
echo "Сводка сохранена: $out"
