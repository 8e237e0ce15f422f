#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the two Debian packages from one release build, holds them to lintian (no
# error, no warning), installs them on this machine, makes the summary of examples/
# with the installed verdaxo-cli, opens its manual pages and its completion, and removes
# the packages again (also when a step fails). The workbook is read back by the
# distribution's python3 with openpyxl (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
# Another apt or dpkg on this machine may hold the lock for a while: wait for it.
apt_get=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)

jobs=$(nproc)
cmake --preset release
cmake --build --preset release -j "$jobs"
rm -rf build/release/packages
cpack --preset release

debs=(build/release/packages/verdaxo-cli_*.deb build/release/packages/verdaxo_*.deb)
for deb in "${debs[@]}"; do
    [ -f "$deb" ] || { echo "package-check: $deb was not built" >&2; exit 1; }
done
lintian --fail-on error,warning --info "${debs[@]}"

for package in verdaxo verdaxo-cli; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        echo "package-check: $package is installed on this machine already; remove it first" >&2
        exit 1
    fi
done

work=$(mktemp -d)
cleanup() {
    "${apt_get[@]}" purge -y verdaxo verdaxo-cli >/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
"${apt_get[@]}" install -y --no-install-recommends "${debs[@]/#/./}"

/usr/bin/verdaxo-cli --version
/usr/bin/verdaxo-cli -t "Примеры" -o "$work/examples.xlsx" -f examples
/usr/bin/python3 - "$work/examples.xlsx" <<'PYTHON'
import sys
import openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
assert sheet["D2"].value == "Примеры", sheet["D2"].value
assert sheet["A5"].value, "no first row"
print(f"package-check: the installed verdaxo-cli wrote {sheet.max_row} rows")
PYTHON

# Each page's text whole first: grep -q would stop reading early and fail the pipe.
expect_in() {
    grep -qF -- "$1" <<<"$2" || { echo "package-check: no \"$1\" in $3" >&2; exit 1; }
}
expect_in "verdaxo-cli - build the summary workbook" "$(man -P cat verdaxo-cli)" "man verdaxo-cli"
expect_in "НАЗВАНИЕ" "$(LC_ALL=ru_RU.UTF-8 LANGUAGE=ru man -P cat verdaxo-cli)" \
    "the Russian man verdaxo-cli"
expect_in "in a window" "$(man -P cat verdaxo)" "man verdaxo"
expect_in "_verdaxo_cli" "$(bash -c 'source /usr/share/bash-completion/bash_completion &&
    __load_completion verdaxo-cli && complete -p verdaxo-cli')" "the installed completion"
echo "package-check: both packages built, clean in lintian, installed, used and removed"
