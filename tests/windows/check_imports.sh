#!/usr/bin/env bash
# Each Windows program given imports only DLLs that every Windows 10/11 has: nothing
# of MinGW (libstdc++, libgcc, winpthread, zlib), so that the program runs where it
# is copied.
#   check_imports.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump=$1
shift
allowed='^(kernel32|user32|gdi32|shell32|shlwapi|ole32|oleaut32|comctl32|comdlg32|advapi32|msvcrt|ucrtbase|ws2_32|version|mpr|bcrypt|crypt32|uxtheme|dwmapi|api-ms-win-crt-[a-z0-9-]+)\.dll$'
status=0
for program in "$@"; do
    [ -f "$program" ] || { echo "FAIL: no such program: $program" >&2; status=1; continue; }
    imports=$("$objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
    [ -n "$imports" ] || { echo "FAIL: $program: no import table read" >&2; status=1; continue; }
    while read -r dll; do
        if ! grep -Eq "$allowed" <<<"$dll"; then
            echo "FAIL: $(basename "$program") imports $dll" >&2
            status=1
        fi
    done <<<"$imports"
    echo "$(basename "$program"): $(tr '\n' ' ' <<<"$imports")"
done
exit $status
