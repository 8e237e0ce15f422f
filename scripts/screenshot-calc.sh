#!/usr/bin/env bash
# Takes the picture of the window beside LibreOffice Calc in docs/: under a virtual X
# server, Calc (a private profile, removed afterwards) gets a summary of the examples
# filled live by verdaxo-cli --calc, then the window is started beside it and the
# screen is captured. Builds nothing.
# Usage: scripts/screenshot-calc.sh [build folder, default build/dev] [output PNG]
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath -m "${1:-build/dev}")
output=$(realpath -m "${2:-docs/screenshot-calc.png}")
for program in "$build/app/verdaxo" "$build/cli/verdaxo-cli"; do
    if [ ! -x "$program" ]; then
        echo "Программа не найдена: $program (сначала соберите её)" >&2
        exit 1
    fi
done
for tool in xvfb-run xwininfo import soffice; do
    if ! command -v "$tool" >/dev/null; then
        echo "Нет $tool: запустите scripts/install-deps.sh" >&2
        exit 1
    fi
done
# The python3 with the office's UNO module: the first on the PATH may be a private one.
python=""
for candidate in "$(command -v python3 || true)" /usr/bin/python3; do
    if [ -n "$candidate" ] && "$candidate" -c "import uno" 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "Нет python3-uno: запустите scripts/install-deps.sh" >&2
    exit 1
fi
mkdir -p "$(dirname "$output")"

stage="${TMPDIR:-/tmp}/verdaxo-screenshot-calc"
rm -rf "$stage"
mkdir -p "$stage/9А класс" "$stage/profile/user"
cp examples/*.txt "$stage/9А класс/"
# No tip of the day, no first-start pages: the office as a user has it after a while.
cat >"$stage/profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>99.9</value></prop></item>
</oor:items>
XCU

export SHOT_PYTHON="$python" SHOT_BUILD="$build" SHOT_OUTPUT="$output" SHOT_STAGE="$stage" SHOT_SOURCE="$PWD"
# Two monitors, the first the left part of the second: the window centres itself on
# the first, Calc fills the rest of the second.
xvfb-run -a -s "+xinerama -screen 0 380x720x24 -screen 1 1280x720x24 -dpi 96" bash -c '
    set -euo pipefail
    pipe="verdaxo-screenshot-$$"
    program=""
    HOME="$SHOT_STAGE" setsid soffice "-env:UserInstallation=file://$SHOT_STAGE/profile" \
        --nologo --norestore --nodefault --nolockcheck \
        "--accept=pipe,name=$pipe;urp;StarOffice.ComponentContext" >/dev/null 2>&1 &
    office=$!
    trap "kill -KILL -- -$office 2>/dev/null || true; kill \$program 2>/dev/null || true" EXIT
    "$SHOT_PYTHON" "$SHOT_SOURCE/tests/calc/calc_document.py" wait "$pipe"
    "$SHOT_BUILD/cli/verdaxo-cli" --title "9А класс, весна" --calc --connect "pipe,name=$pipe" \
        --folder "$SHOT_STAGE/9А класс"
    "$SHOT_PYTHON" "$SHOT_SOURCE/tests/calc/calc_document.py" place "$pipe" "9А класс, весна" 380 0 900 720
    cd "$SHOT_STAGE/9А класс"
    QT_QPA_PLATFORM=xcb "$SHOT_BUILD/app/verdaxo" &
    program=$!
    for _ in $(seq 100); do
        xwininfo -name Verdaxo >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 2  # the first paint of both
    import -window root "$SHOT_OUTPUT"
'
rm -rf "$stage"
echo "Снимок: $output"
