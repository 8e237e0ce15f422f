#!/usr/bin/env bash
# Takes the picture of the main window in docs/: the built program started on the
# examples under a virtual X server, captured once it has painted, cropped to the
# window. Builds nothing. The examples are copied to a neutral folder first, so that
# the folder list shows no path of the machine the picture was taken on.
# Usage: scripts/screenshot.sh [program, default build/dev/app/verdaxo] [output PNG]
set -euo pipefail
cd "$(dirname "$0")/.."

binary=$(realpath -m "${1:-build/dev/app/verdaxo}")
output=$(realpath -m "${2:-docs/screenshot.png}")
if [ ! -x "$binary" ]; then
    echo "Программа не найдена: $binary (сначала соберите её)" >&2
    exit 1
fi
for tool in xvfb-run xwininfo import; do
    if ! command -v "$tool" >/dev/null; then
        echo "Нет $tool: запустите scripts/install-deps.sh" >&2
        exit 1
    fi
done
mkdir -p "$(dirname "$output")"

stage="${TMPDIR:-/tmp}/verdaxo-screenshot"
rm -rf "$stage"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/9А класс"
cp examples/*.txt "$stage/9А класс/"

export SHOT_BINARY="$binary" SHOT_OUTPUT="$output" SHOT_FOLDER="$stage/9А класс"
xvfb-run -a -s "-screen 0 640x560x24 -dpi 96" bash -c '
    set -euo pipefail
    cd "$SHOT_FOLDER"
    QT_QPA_PLATFORM=xcb "$SHOT_BINARY" &
    program=$!
    trap "kill $program 2>/dev/null || true" EXIT
    window=""
    for _ in $(seq 100); do
        window=$(xwininfo -name Verdaxo 2>/dev/null | awk "/Window id:/ { print \$4 }") || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "Окно программы не появилось" >&2
        exit 1
    fi
    sleep 1  # the first paint
    import -window "$window" "$SHOT_OUTPUT"
'
echo "Снимок окна: $output"
