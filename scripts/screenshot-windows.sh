#!/usr/bin/env bash
# Takes the picture of the Windows window in docs/: the built verdaxo.exe started on the
# examples on the window tests' Wine desktop (under Xvfb, 96 dpi), captured once it has
# painted, cropped to the window with the frame Wine draws. Builds nothing. The examples
# are copied to a neutral folder first, so that the folder list shows no path of the
# machine the picture was taken on.
# Usage: scripts/screenshot-windows.sh [build folder, default build/windows] [output PNG]
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath -m "${1:-build/windows}")
output=$(realpath -m "${2:-docs/screenshot-windows.png}")
program=$build/win32/verdaxo.exe
desktop_run=$build/wine-desktop-run
if [ ! -f "$program" ] || [ ! -x "$desktop_run" ]; then
    echo "Программа не найдена: $program (сначала соберите её: cmake --workflow --preset windows)" >&2
    exit 1
fi
for tool in xwininfo import; do
    if ! command -v "$tool" >/dev/null; then
        echo "Нет $tool: запустите scripts/install-deps.sh" >&2
        exit 1
    fi
done
mkdir -p "$(dirname "$output")"

# The desktop's drive C: holds the neutral folder, as a user's disk would.
prefix=$build/wine-desktop
"$desktop_run" cmd.exe /c exit >/dev/null 2>&1 || true  # the desktop and its prefix, made once
stage="$prefix/drive_c/Результаты/9А класс"
rm -rf "$prefix/drive_c/Результаты"
mkdir -p "$stage"
cp examples/*.txt "$stage/"
cleanup() {
    "$desktop_run" --stop
    rm -rf "$prefix/drive_c/Результаты"
}
trap cleanup EXIT

display=$(cut -d' ' -f1 "$prefix.display")
(cd "$stage" && "$desktop_run" "$program" >/dev/null 2>&1 &)
window=""
for _ in $(seq 150); do
    window=$(DISPLAY=:$display xwininfo -name Verdaxo 2>/dev/null | awk '/Window id:/ { print $4 }') || true
    [ -n "$window" ] && break
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "Окно программы не появилось" >&2
    exit 1
fi
sleep 2  # the first paint
DISPLAY=:$display import -window "$window" "$output"
echo "Снимок окна: $output"
