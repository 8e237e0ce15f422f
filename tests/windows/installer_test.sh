#!/usr/bin/env bash
# The installer as a user meets it, in a fresh Wine prefix of its own:
#   installer_test.sh SETUP.exe EXAMPLES WORK PYTHON WINE-PREFIX-SCRIPT
# a silent install for the user (no rights asked), the files (the window verdaxo.exe
# and verdaxo-cli.exe among them; no text of ours beside them, where it would pass for
# a result file), the shortcuts (the window's first; the window and the console start
# in Documents) and the uninstall entry where they belong, the installed verdaxo-cli.exe
# run on the examples, an update refused while verdaxo.exe runs (on a display of its
# own) and done once it has closed, then a silent uninstall that leaves nothing of ours
# behind. Wine gives an
# installer's exit status no meaning one can rely on (a 32-bit installer does nothing
# under wine64 and still exits 0), so the files are checked; a status is checked only
# beside them (the refused update's 2).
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

for file in verdaxo.exe verdaxo-cli.exe Help/LICENSE.txt Uninstall.exe Help/index.htm Help/style.css; do
    [ -f "$programs/$file" ] || fail "not installed: $file"
done
# The program's folder lists no result file: the window started there shows none.
texts=$(find "$programs" -maxdepth 1 -iname '*.txt' -printf '%f ')
[ -z "$texts" ] || fail "texts of ours beside the programs, listed as result files: $texts"
shortcuts=("Verdaxo.lnk" "Справка Verdaxo.lnk" "Verdaxo (командная строка).lnk" "Удалить Verdaxo.lnk")
for shortcut in "${shortcuts[@]}"; do
    [ -f "$menu/$shortcut" ] || fail "no Start-menu shortcut: $shortcut"
done
# The window's shortcut starts the installed window, the console's the installed
# verdaxo-cli.exe in cmd.exe; both start in the user's Documents, so that a workbook
# written there lands among the user's files. Read from the links themselves (the
# shell link format: header, item list, link info, then the counted strings).
"$python" - "$menu/Verdaxo.lnk" "$menu/Verdaxo (командная строка).lnk" "$work/console-command.txt" <<'PY' || fail "the shortcuts do not start what they should where they should"
import struct, sys

def strings(path):
    link = open(path, "rb").read()
    flags = struct.unpack_from("<I", link, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # the item list
        at += 2 + struct.unpack_from("<H", link, at)[0]
    if flags & 0x2:  # the link info
        at += struct.unpack_from("<I", link, at)[0]
    wide = bool(flags & 0x80)
    found = {}
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", link, at)[0]
            size = count * (2 if wide else 1)
            raw = link[at + 2:at + 2 + size]
            found[name] = raw.decode("utf-16-le" if wide else "latin-1").rstrip("\x00")
            at += 2 + size
    return link, found

window, window_strings = strings(sys.argv[1])
target = "\\AppData\\Local\\Programs\\Verdaxo\\verdaxo.exe"
assert any(target.encode(code).lower() in window.lower() for code in ("ascii", "utf-16-le")), window
assert b"cmd.exe" not in window.lower(), "a console, not the window"
console, console_strings = strings(sys.argv[2])
arguments = console_strings.get("arguments", "")
assert arguments.startswith("/k "), console_strings
for name, found in (("window", window_strings), ("console", console_strings)):
    folder = found.get("folder", "")
    assert folder.lower().endswith("\\documents"), f"the {name} starts in {folder!r}, not Documents"
# What the console runs, for the check below.
open(sys.argv[3], "w", encoding="utf-8").write(arguments[len("/k "):])
PY
# The console's command, run (to its end) where the shortcut starts it: verdaxo-cli is
# found by its name there, and a workbook named without a folder lands in Documents.
documents=$user_folder/Documents
mkdir -p "$documents/9А"
cp "$examples/Иванов_Пётр.txt" "$documents/9А/"
console_command=$(cat "$work/console-command.txt")
(cd "$documents" && "$wine64" cmd.exe /c "${console_command% --help} -o Сводка.xlsx --folder 9А") \
    >"$work/console.out" 2>&1 || fail "the console's command failed: $(cat "$work/console.out")"
[ -f "$documents/Сводка.xlsx" ] || fail "the console's workbook is not in Documents: $(cat "$work/console.out")"
rm -r "$documents/Сводка.xlsx" "$documents/9А"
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

# An update while verdaxo.exe runs replaces nothing: the user is asked to close it (a
# silent install gives up at once, with status 2); once it has closed, the same
# installer goes through. A file taken away shows whether the installer put it back.
# The uninstaller, too, removes nothing while verdaxo.exe runs.
#
# Running: a process of this prefix whose program's path ends in $1 (other tests'
# prefixes may run one too; the display's wrapper only names it).
running() {
    local pid
    for pid in $(pgrep -f "$(printf '%s' "${1##*[/\\]}" | sed 's/\./\\./g')" || true); do
        case "$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -n1)" in
            *"$1") ;;
            *) continue ;;
        esac
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            return 0
        fi
    done
    return 1
}
start_window() {
    xvfb-run -a -s "-screen 0 1024x768x24" "$wine64" "$programs/verdaxo.exe" >/dev/null 2>&1 &
    window_run=$!
    for _ in $(seq 100); do running Verdaxo/verdaxo.exe && break; sleep 0.2; done
    running Verdaxo/verdaxo.exe || fail "the installed verdaxo.exe did not start"
}
end_window() {
    "$wine64" taskkill /IM verdaxo.exe /F >/dev/null 2>&1 || true
    for _ in $(seq 100); do running Verdaxo/verdaxo.exe || break; sleep 0.2; done
    running Verdaxo/verdaxo.exe && fail "verdaxo.exe did not end"
    wait "$window_run" || true
}
start_window
rm "$programs/Help/style.css"
status=0
"$wine64" "$setup" /S || status=$?
[ ! -e "$programs/Help/style.css" ] || fail "files replaced while verdaxo.exe runs"
[ "$status" -eq 2 ] || fail "the refused update ended with status $status, not 2"
# The uninstaller goes on from a copy of itself (…\~nsuN.tmp\Un.exe) in the temporary
# folder, started before the first one ends.
"$wine64" "$programs/Uninstall.exe" /S || true
for _ in $(seq 150); do running '\Un.exe' || break; sleep 0.2; done
running '\Un.exe' && fail "the uninstaller did not end while verdaxo.exe runs"
for file in verdaxo.exe verdaxo-cli.exe Uninstall.exe Help/index.htm; do
    [ -f "$programs/$file" ] || fail "the uninstaller removed $file while verdaxo.exe runs"
done
end_window
"$wine64" "$setup" /S || fail "the update once verdaxo.exe had closed failed"
[ -f "$programs/Help/style.css" ] || fail "the update once verdaxo.exe had closed left a file out"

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
