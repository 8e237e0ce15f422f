#!/usr/bin/env bash
# Takes the pictures of docs/ that show Windows as its users meet it, on the window
# tests' Wine desktop (under Xvfb, 96 dpi), as scripts/screenshot-windows.sh does:
#   docs/installer-1-welcome.png … installer-5-finish.png   the installer's pages
#   docs/window-error.png        the window's error for a class with a broken file
# The built setup.exe is walked through with "Далее" (installing into the desktop's
# prefix, removed again at the end); verdaxo.exe is started in a neutral folder of a
# class whose third file is broken, every file selected and the run started. A small
# driver (scripts/screens/screen_driver.cpp, built here with MinGW) presses the
# buttons. Builds nothing else.
# Usage: scripts/screenshot-windows-pages.sh [build folder, default build/windows] [docs folder]
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath -m "${1:-build/windows}")
docs=$(realpath -m "${2:-docs}")
program=$build/win32/verdaxo.exe
desktop_run=$build/wine-desktop-run
setup=$(find "$build" -maxdepth 1 -name 'Verdaxo-*-setup.exe' | head -n1)
if [ ! -f "$program" ] || [ ! -x "$desktop_run" ] || [ -z "$setup" ]; then
    echo "Программа или установщик не найдены в $build (сначала соберите их: cmake --workflow --preset windows)" >&2
    exit 1
fi
for tool in xwininfo import x86_64-w64-mingw32-g++; do
    if ! command -v "$tool" >/dev/null; then
        echo "Нет $tool: запустите scripts/install-deps.sh" >&2
        exit 1
    fi
done
mkdir -p "$docs"
version=$(basename "$setup" | sed -e 's/^Verdaxo-//' -e 's/-setup\.exe$//')
installer_title="Установка Verdaxo $version"

scratch=$(mktemp -d)
prefix=$build/wine-desktop
"$desktop_run" cmd.exe /c exit >/dev/null 2>&1 || true  # the desktop and its prefix, made once
stage="$prefix/drive_c/Результаты/9В с ошибкой"
cleanup() {
    "$desktop_run" --stop
    rm -rf "$prefix/drive_c/Результаты" "$scratch"
}
trap cleanup EXIT
display=$(cut -d' ' -f1 "$prefix.display")

x86_64-w64-mingw32-g++ -std=c++20 -O2 -municode -static -o "$scratch/screen_driver.exe" \
    scripts/screens/screen_driver.cpp
drive() { "$desktop_run" "$scratch/screen_driver.exe" "$@" >/dev/null 2>&1; }

# The X windows of the desktop whose name starts with $1, as "id x y width height".
windows_named() {
    DISPLAY=:$display xwininfo -root -tree 2>/dev/null |
        awk -v name=" \"$1" 'index($0, name) { split($NF, at, "+");
                                                      split($(NF-1), size, "[x+]");
                                                      print $1, at[2], at[3], size[1], size[2] }'
}
# A picture of everything those windows cover, once they have painted.
shoot() {
    local name=$1 output=$2 boxes
    sleep 1
    boxes=$(windows_named "$name")
    [ -n "$boxes" ] || { echo "Окно «$name» не найдено" >&2; exit 1; }
    local geometry
    geometry=$(awk 'NR == 1 { l = $2; t = $3; r = $2 + $4; b = $3 + $5 }
                    { if ($2 < l) l = $2; if ($3 < t) t = $3;
                      if ($2 + $4 > r) r = $2 + $4; if ($3 + $5 > b) b = $3 + $5 }
                    END { printf "%dx%d+%d+%d", r - l, b - t, l, t }' <<<"$boxes")
    DISPLAY=:$display import -window root -crop "$geometry" +repage "$output"
    echo "Снимок: $output"
}

# The installer, page by page.
("$desktop_run" "$setup" >/dev/null 2>&1 &)
drive waitfor "$installer_title" 1
shoot "$installer_title" "$docs/installer-1-welcome.png"
drive press "$installer_title" 1
shoot "$installer_title" "$docs/installer-2-licence.png"
drive press "$installer_title" 1
shoot "$installer_title" "$docs/installer-3-components.png"
drive press "$installer_title" 1
shoot "$installer_title" "$docs/installer-4-folder.png"
drive press "$installer_title" 1
drive waitfor "$installer_title" 1203  # the finish page's "Запустить Verdaxo"
shoot "$installer_title" "$docs/installer-5-finish.png"
"$desktop_run" --stop
users=("$prefix"/drive_c/users/*/AppData/Local/Programs/Verdaxo/Uninstall.exe)
if [ -f "${users[0]}" ]; then
    "$desktop_run" "${users[0]}" /S >/dev/null 2>&1 || true
fi

# The window's error: a class of which one file is broken.
mkdir -p "$stage"
cp examples/Алексеева_Ксения.txt examples/Васильев_Дмитрий.txt "$stage/"
cp tests/fixtures/missing-test5-marker.txt "$stage/Кузнецов_Алексей.txt"
cp examples/Попова_Мария.txt "$stage/"
(cd "$stage" && "$desktop_run" "$program" >/dev/null 2>&1 &)
drive waitfor Verdaxo 105
drive command Verdaxo 202  # "Выделить все"
drive press Verdaxo 105    # "Просмотр результатов"
drive text "#dialog:Название" 102 "9В профориентация"
drive press "#dialog:Название" 1
drive wait "#dialog:Verdaxo"
shoot Verdaxo "$docs/window-error.png"
rm -f "$prefix"/drive_c/users/*/Documents/9В\ профориентация*.xlsx
