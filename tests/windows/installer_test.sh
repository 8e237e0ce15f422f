#!/usr/bin/env bash
# The installer as a user meets it, in a fresh Wine prefix of its own:
#   installer_test.sh SETUP.exe EXAMPLES WORK PYTHON WINE-PREFIX-SCRIPT
# a silent install for the user (no rights asked), the files (the window verdaxo.exe
# and verdaxo-cli.exe among them), the shortcuts (the window's first) and the uninstall
# entry where they belong, the installed verdaxo-cli.exe run on the examples, then a
# silent uninstall that leaves nothing of ours behind. Wine gives an
# installer's exit status no meaning one can rely on (a 32-bit installer does nothing
# under wine64 and still exits 0), so the files are checked, never the statuses.
set -euo pipefail
setup=$1 examples=$2 work=$3 python=$4
# The build's own settings for a prefix (crash handling, fonts), as every test has them.
. "$5"

wine64=$verdaxo_wine64
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES=winemenubuilder.exe=d
export LANG=ru_RU.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }
# The prefix's server ends with the test, however the test ends.
trap 'wineserver -k 2>/dev/null || true' EXIT

rm -rf "$work"
mkdir -p "$work"
[ -f "$setup" ] || fail "no installer at $setup"
verdaxo_wine_prefix_init

user_folder=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)
[ -n "$user_folder" ] || fail "the prefix has no user folder"
programs=$user_folder/AppData/Local/Programs/Verdaxo
menu="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Verdaxo"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Verdaxo'

# What the prefix holds before, to compare with what it holds after the uninstall
# (Wine's own registry files, logs and temporary files aside).
snapshot() {
    (cd "$WINEPREFIX" && find . \( -path ./drive_c/windows -o -path '*/Temp' \) -prune -o -print |
        grep -v -e '\.reg$' -e '/Temp$' | sort)
}
snapshot >"$work/before.txt"

"$wine64" "$setup" /S
wineserver -w
# The checks start program after program. A server that ends its session after each
# of them (the services wound down, the next program's start racing with that) let a
# query on a loaded machine fail for a value that was there: one server, kept running
# with its services, answers them all, and is ended before the uninstall.
wineserver -p

for file in verdaxo.exe verdaxo-cli.exe LICENSE.txt Uninstall.exe Help/index.htm Help/style.css; do
    [ -f "$programs/$file" ] || fail "not installed: $file"
done
shortcuts=("Verdaxo.lnk" "Справка Verdaxo.lnk" "Verdaxo (командная строка).lnk" "Удалить Verdaxo.lnk")
for shortcut in "${shortcuts[@]}"; do
    [ -f "$menu/$shortcut" ] || fail "no Start-menu shortcut: $shortcut"
done
# The window's shortcut starts the installed window: its target, as the link holds it
# (the local path in the system's code page, or UTF-16), is verdaxo.exe in the folder,
# and it starts in the user's Documents.
"$python" - "$menu/Verdaxo.lnk" <<'PY' || fail "the shortcut Verdaxo.lnk does not start verdaxo.exe"
import sys
link = open(sys.argv[1], "rb").read()
target = "\\AppData\\Local\\Programs\\Verdaxo\\verdaxo.exe"
assert any(target.encode(code).lower() in link.lower() for code in ("ascii", "utf-16-le")), link
assert b"cmd.exe" not in link.lower(), "a console, not the window"
start = "\\Documents"
assert any(start.encode(code).lower() in link.lower() for code in ("ascii", "utf-16-le")), \
    "the window starts in the user's Documents"
PY
"$wine64" reg query "$uninstall_key" /v UninstallString >"$work/uninstall-entry.txt" 2>&1 ||
    fail "no uninstall entry for the user: $(cat "$work/uninstall-entry.txt")"
grep -q 'Uninstall.exe' "$work/uninstall-entry.txt" || fail "the uninstall entry names no uninstaller"
"$wine64" reg query "$uninstall_key" /v DisplayIcon >"$work/display-icon.txt" 2>&1 ||
    fail "the uninstall entry has no icon: $(cat "$work/display-icon.txt")"
grep -q 'Programs\\Verdaxo\\verdaxo.exe' "$work/display-icon.txt" ||
    fail "the uninstall entry's icon is not verdaxo.exe's: $(cat "$work/display-icon.txt")"
# Nothing for all users: the machine's part of the registry has no entry of ours.
if "$wine64" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Verdaxo' >/dev/null 2>&1; then
    fail "an uninstall entry for the whole machine"
fi

# The installed program does its work: the examples' summary, read back.
mkdir -p "$work/examples"
cp "$examples"/*.txt "$work/examples/"
"$wine64" "$programs/verdaxo-cli.exe" --title "9А" --output "$work/Сводка.xlsx" --folder "$work/examples" \
    >"$work/cli.out" 2>"$work/cli.err" || fail "verdaxo-cli.exe failed: $(cat "$work/cli.err")"
"$python" - "$work/Сводка.xlsx" "$(ls "$work/examples" | wc -l)" <<'PY' || fail "the summary is not what it should be"
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
pupils = int(sys.argv[2])
assert sheet["D2"].value == "9А", sheet["D2"].value
assert sheet["A4"].value == "Класс", sheet["A4"].value
assert all(sheet.cell(row=5 + i, column=2).value for i in range(pupils))
assert sheet.cell(row=5 + pupils, column=2).value in (None, ""), "one row per pupil"
PY

# The checks' server ended (the registry written out): the uninstall has a session of
# its own, whose end the waits below see.
wineserver -k
wineserver -w
"$wine64" "$programs/Uninstall.exe" /S
# The uninstaller runs on from a copy of itself in the temporary folder: wait for it.
wineserver -w
sleep 1
wineserver -w
wineserver -p

[ ! -e "$programs/verdaxo.exe" ] || fail "verdaxo.exe is left behind"
[ ! -e "$programs" ] || fail "left behind: $(cd "$programs" && find . | tr '\n' ' ')"
for shortcut in "${shortcuts[@]}"; do
    [ ! -e "$menu/$shortcut" ] || fail "the shortcut $shortcut is left behind"
done
[ ! -e "$menu" ] || fail "the Start-menu folder is left behind"
if "$wine64" reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstall entry is left behind"
fi
if "$wine64" reg query 'HKCU\Software\Verdaxo' >/dev/null 2>&1; then
    fail "the settings key is left behind"
fi
snapshot >"$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "the prefix differs from before the install"
echo "installed, used and removed without a trace"
