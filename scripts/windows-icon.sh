#!/usr/bin/env bash
# Makes the Windows program's icon, win32/verdaxo.ico, from the window's icons: the
# drawn 16, 32 and 48 pixel images as they are, and 20, 24, 40, 64 and 256 pixels
# drawn by ImageMagick from the same shapes as app/icons/verdaxo.svg (kept here in its
# drawing language, as no SVG renderer is needed then). Run after changing the icon.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shapes='
fill #2e7d4f roundrectangle 1,1 47,47 7,7
fill #ffffff roundrectangle 9,8 39,41 2,2
fill #a5d6b9 roundrectangle 9,8 39,16 2,2
fill #a5d6b9 rectangle 9,13 39,16
fill none stroke #2e7d4f stroke-width 1.5
line 19,8 19,41
line 9,16 39,16
line 9,24 39,24
line 9,32 39,32
stroke none fill #f2a93b
rectangle 23,19 35,22
rectangle 23,27 31,30
rectangle 23,35 37,38
'
for size in 20 24 40 64 256; do
    scale=$(awk -v s="$size" 'BEGIN { printf "%.6f", s / 48 }')
    convert -size "${size}x${size}" xc:none -draw "scale $scale,$scale $shapes" "PNG32:$work/$size.png"
done
convert app/icons/verdaxo-16.png "$work/20.png" "$work/24.png" app/icons/verdaxo-32.png \
    "$work/40.png" app/icons/verdaxo-48.png "$work/64.png" "$work/256.png" win32/verdaxo.ico
identify win32/verdaxo.ico
