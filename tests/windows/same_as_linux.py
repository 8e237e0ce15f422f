#!/usr/bin/env python3
"""verdaxo-cli.exe under Wine against the Linux build's verdaxo-cli, case by case:

    same_as_linux.py WINE-RUN VERDAXO-CLI.EXE LINUX-VERDAXO-CLI SOURCE-DIR WORK-DIR

Each case runs both programs with the same arguments, each in a working folder of its
own that holds the same copies of the shared fixtures and the examples, so that
relative paths, and so the messages, are the same. Compared: the exit status,
standard output and error (UTF-8; a pipe on both sides), the names the folder holds
afterwards, and every cell of every sheet of each workbook written, read back by
openpyxl (values as written, formulas as their text). Fails when the Linux build is
missing: build the dev preset first (scripts/test.sh does).
"""
import os
import pathlib
import shutil
import subprocess
import sys

import openpyxl

wine_run, windows_cli, linux_cli, source, work = sys.argv[1:6]
source = pathlib.Path(source)
work = pathlib.Path(work)

FIXTURES = [source / "tests/cli/fixtures", source / "tests/fixtures"]


def prepare(folder):
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    shutil.copytree(source / "examples", folder / "examples")
    shutil.copytree(source / "examples", folder / "Класс 9А")
    (folder / "Сводки").mkdir()
    for fixtures in FIXTURES:
        for file in fixtures.glob("*.txt"):
            shutil.copy(file, folder / file.name)
    # The examples saved again by an editor, four forms in turn, and a broken UTF-16 file.
    saved_again = folder / "Пересохранённые"
    saved_again.mkdir()
    for index, file in enumerate(sorted((source / "examples").glob("*.txt"))):
        text = file.read_bytes().decode("cp1251")
        forms = [text.encode("cp1251"), text.encode("utf-8"), b"\xef\xbb\xbf" + text.encode("utf-8"),
                 b"\xff\xfe" + text.encode("utf-16-le")]
        (saved_again / file.name).write_bytes(forms[index % len(forms)])
    sample = (source / "tests/fixtures/sample.txt").read_bytes().decode("cp1251")
    (folder / "utf16-odd-bytes.txt").write_bytes(b"\xff\xfe" + sample.encode("utf-16-le") + b"x")


def cells(path):
    """Every non-empty cell of every sheet: (sheet, coordinate, value)."""
    book = openpyxl.load_workbook(path)
    found = []
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    found.append((sheet.title, cell.coordinate, cell.value))
    return found


def snapshot(folder):
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*"))


CASES = {
    "help": ["--help"],
    "version": ["--version"],
    "no_arguments": [],
    "unknown_option": ["--frobnicate"],
    "missing_option_value": ["-o"],
    "examples_folder": ["-t", "9А профориентация", "-o", "Сводка.xlsx", "-f", "examples"],
    "listed_files": ["-o", "out.xlsx", "pupil-1.txt", "pupil-2.txt", "pupil-3.txt"],
    "cyrillic_folder_and_output": ["-t", "Итоги", "-o", "Сводки/Итог №1.xlsx", "-f", "Класс 9А"],
    "failing_file_gives_partial": ["-o", "Сводка.xlsx", "pupil-1.txt", "missing-test5-marker.txt",
                                   "pupil-2.txt"],
    "existing_output_kept_on_failure": ["-o", "прежняя.xlsx", "pupil-1.txt",
                                        "missing-test5-marker.txt"],
    "not_an_integer": ["-o", "x.xlsx", "score-with-trailing-space.txt"],
    "missing_file": ["-o", "x.xlsx", "pupil-1.txt", "нет такого.txt"],
    "missing_folder": ["-o", "x.xlsx", "-f", "нет такой папки"],
    "output_is_a_folder": ["-o", "examples", "-f", "examples"],
    "output_in_a_missing_folder": ["-o", "нет папки/x.xlsx", "-f", "examples"],
    "title_with_brace": ["-t", "9А {черновик}", "-o", "x.xlsx", "-f", "examples"],
    "standard_output": ["-o", "-", "-f", "examples"],
    "folder_and_files_together": ["-o", "x.xlsx", "-f", "examples", "pupil-1.txt"],
    "saved_again_in_other_encodings": ["-o", "x.xlsx", "-f", "Пересохранённые"],
    "broken_utf16_file": ["-o", "x.xlsx", "pupil-1.txt", "utf16-odd-bytes.txt"],
}

# What each case finds in its folder beforehand.
BEFORE = {"existing_output_kept_on_failure": {"прежняя.xlsx": b"an earlier workbook"}}


def run(command, folder, case):
    prepare(folder)
    for name, data in BEFORE.get(case, {}).items():
        (folder / name).write_bytes(data)
    before = snapshot(folder)
    environment = dict(os.environ, LANG="ru_RU.UTF-8")
    environment.pop("LC_ALL", None)
    done = subprocess.run(command + CASES[case], cwd=folder, env=environment,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    after = snapshot(folder)
    written = {}
    for name in sorted(set(after) - set(before)):
        if name.endswith(".xlsx"):
            written[name] = cells(folder / name)
    stdout = done.stdout
    if case == "standard_output":
        (folder / "stdout.xlsx").write_bytes(stdout)
        written["stdout"] = cells(folder / "stdout.xlsx")
        stdout = b""
    kept = {name: (folder / name).read_bytes() for name in BEFORE.get(case, {})}
    return {
        "status": done.returncode,
        "stdout": stdout.decode("utf-8", "replace"),
        "stderr": done.stderr.decode("utf-8", "replace"),
        "new names": sorted(set(after) - set(before)),
        "cells": written,
        "earlier files": kept,
    }


def main():
    if not os.access(linux_cli, os.X_OK):
        print(f"FAIL: the Linux build's verdaxo-cli is missing ({linux_cli}); "
              "build the dev preset first", file=sys.stderr)
        return 1
    failed = 0
    for case in CASES:
        linux = run([linux_cli], work / case / "linux", case)
        windows = run([wine_run, windows_cli], work / case / "windows", case)
        differences = [key for key in linux if linux[key] != windows[key]]
        if differences:
            failed += 1
            print(f"FAIL {case}:")
            for key in differences:
                print(f"  {key}:\n    Linux:   {linux[key]!r}\n    Windows: {windows[key]!r}")
        else:
            print(f"ok   {case}: status {linux['status']}, {len(linux['cells'])} workbook(s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
