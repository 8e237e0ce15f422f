#!/usr/bin/env bash
# The portable zip as CPack makes it from the build:
#   portable_zip_test.sh CPACK CPACK_CONFIG WORK PYTHON
# It holds the programs and the help, and the folder they are unpacked into lists no
# result file: a user who starts the window there (or verdaxo-cli --folder .) must not
# get a text of ours, such as the licence, as a pupil's file.
set -euo pipefail
cpack=$1 config=$2 work=$3 python=$4

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$config" -G ZIP -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack could not make the zip" >&2; exit 1; }
zip=$(find "$work" -maxdepth 1 -name 'Verdaxo-*-portable.zip' | head -n1)
[ -n "$zip" ] || { echo "FAIL: no portable zip in $work" >&2; exit 1; }
"$python" - "$zip" <<'PY'
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
top = {name.split("/", 1)[0] for name in names}
assert len(top) == 1, f"not one folder: {sorted(top)}"
folder = top.pop()
inside = {name[len(folder) + 1:] for name in names}
for wanted in ("verdaxo.exe", "verdaxo-cli.exe", "Help/index.htm", "Help/LICENSE.txt"):
    assert wanted in inside, f"the zip has no {wanted}: {sorted(inside)}"
# What the window's file list takes from the folder: its own *.txt, in any case.
listed = [name for name in inside if "/" not in name and name.lower().endswith(".txt")]
assert not listed, f"the unpacked folder lists texts of ours as result files: {listed}"
print(f"{folder}: {len(inside)} entries, no result file among the programs")
PY
