#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the two Debian packages from one release build, holds them to lintian (no
# error, no warning), installs them on this machine, makes the summary of examples/
# with the installed verdaxo-cli, fills it live into a headless LibreOffice through the
# installed verdaxo-cli and the installed window, opens the manual pages and the
# completion, and removes the packages again (also when a step fails). Workbooks are
# read back by the distribution's python3 with openpyxl, live documents through UNO
# (scripts/install-deps.sh). The window is driven from inside by a small preloaded
# library of the dev build (tests/packaging/window_driver.cpp).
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
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target verdaxo_window_driver
driver=$(realpath build/dev/tests/packaging/libverdaxo_window_driver.so)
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
office=""
# The office's whole session, and only it; gone for good before its profile goes.
stop_office() {
    [ -n "$office" ] || return 0
    kill -KILL -- "-$office" 2>/dev/null || true
    wait "$office" 2>/dev/null || true
    for _ in $(seq 300); do pgrep -g "$office" >/dev/null || break; sleep 0.1; done
    office=""
}
cleanup() {
    stop_office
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

# Live, through the installed programs, into a headless office of ours (a private
# profile and HOME) on the pipe the window uses, "verdaxo-<user id>": the installed
# plugin must find the office's libraries. Each live document must hold the cells of
# the .xlsx file the installed verdaxo-cli writes for the same files and heading.
python=/usr/bin/python3
calc_document=("$python" tests/calc/calc_document.py)
pipe="verdaxo-$(id -u)"
if "$python" - "$pipe" 2>/dev/null <<'PYTHON'
import sys
sys.path.insert(0, "tests/calc")
import calc_document
calc_document.connect(sys.argv[1], timeout=0)
PYTHON
then
    echo "package-check: an office answers on $pipe already; close it first" >&2
    exit 1
fi
mkdir -p "$work/office"
HOME="$work/office" setsid soffice "-env:UserInstallation=file://$work/office/profile" \
    --headless --invisible --nolockcheck --nologo --norestore --nodefault \
    "--accept=pipe,name=$pipe;urp;StarOffice.ComponentContext" \
    </dev/null >"$work/office/output" 2>&1 &
office=$!
"${calc_document[@]}" wait "$pipe"

# A live document against the .xlsx file of the same files and heading.
same_as_file() {
    local title=$1 folder=$2
    /usr/bin/verdaxo-cli -t "$title" -o "$work/$title.xlsx" -f "$folder" || return 1
    "${calc_document[@]}" compare-run "$pipe" "$title" "$work/$title.xlsx" || return 1
    "${calc_document[@]}" statistics-run "$pipe" "$title" "$work/$title.xlsx" || return 1
}

live_from_cli() {
    timeout 300 /usr/bin/verdaxo-cli -t "Примеры вживую" --calc --connect "pipe,name=$pipe" -f examples ||
        return 1
    same_as_file "Примеры вживую" examples
}

# The installed window in its pupils' folder, every file selected, "Просмотр
# результатов" pressed and the prompt answered by the driver. A fallback to the .xlsx
# file would save it under HOME and hand it to xdg-open, which here only takes notes.
live_from_window() {
    local home=$work/window pupils=$work/window/pupils
    mkdir -p "$home/bin" "$pupils" && cp examples/*.txt "$pupils/" || return 1
    printf '#!/bin/sh\necho "$*" >>"%s"\n' "$home/opened" >"$home/bin/xdg-open"
    chmod +x "$home/bin/xdg-open"
    (cd "$pupils" && HOME="$home" PATH="$home/bin:$PATH" QT_QPA_PLATFORM=offscreen \
        VERDAXO_DRIVER_TITLE="Примеры из окна" timeout 300 env LD_PRELOAD="$driver" \
        /usr/bin/verdaxo) || { echo "package-check: the window ended with status $?" >&2; return 1; }
    if [ -e "$home/opened" ] || [ -n "$(find "$home" -name '*.xlsx')" ]; then
        echo "package-check: the window saved an .xlsx file instead of filling the office" >&2
        return 1
    fi
    same_as_file "Примеры из окна" "$pupils"
}

failed=()
live_from_cli || failed+=("verdaxo-cli --calc")
live_from_window || failed+=("the window's live run")
stop_office
if [ ${#failed[@]} -gt 0 ]; then
    printf 'package-check: the installed live office failed: %s\n' "${failed[*]}" >&2
    exit 1
fi
echo "package-check: both installed programs filled the office live, as the file has it"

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
