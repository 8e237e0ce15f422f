#!/usr/bin/env python3
"""verdaxo.exe from start to end on a Wine desktop, driven from outside (window_driver).

    window_end_to_end.py CASE DESKTOP_RUN VERDAXO_EXE DRIVER_EXE SOURCE_DIR PREFIX

CASE "examples": the example class, every file selected, a heading typed; the workbook
saved in the documents folder under "<heading> <date> <time>.xlsx", opened through the
shell, holds a row per file in the list's order and the footer, and the window closed.
CASE "refused-characters": a heading with characters Windows refuses in a file name:
the sheet shows it as typed, the file name has "_" for each of them.
CASE "failure": a folder whose second file fails; the error dialog shows the message,
the failing file's name and where the partial workbook went, that workbook opens only after OK, and the window
stays with its selection.
CASE "folder-order" (with CLI_EXE after PREFIX): names that sort apart only by letter
case, by "ё", by digits, and one that is all extension: the window's file list and
`verdaxo-cli.exe --folder` list the same files in the same order, and both summaries
hold their rows in that order.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import openpyxl

HEADING = "9А профориентация"


def windows_path(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


def unix_path(prefix, path):
    drive, rest = path[0].lower(), path[2:].replace("\\", "/")
    if drive == "z":
        return rest
    return os.path.join(prefix, "drive_c" if drive == "c" else f"dosdevices/{drive}:", rest.lstrip("/"))


def drive(desktop_run, verdaxo, driver, folder, heading):
    finished = subprocess.run(
        [desktop_run, driver, windows_path(verdaxo), windows_path(folder), heading],
        capture_output=True, text=True, encoding="utf-8", timeout=600)
    facts = {}
    for line in finished.stdout.splitlines():
        fact, _, value = line.partition(" ")
        facts.setdefault(fact, []).append(value)
    return finished.returncode, facts, finished.stderr


def check(condition, message):
    if not condition:
        print("FAILED:", message)
        sys.exit(1)


SAVED = []  # the workbooks a case made, removed at its end


def saved_workbook(prefix, facts):
    check("opened" in facts, f"the shell was asked to open nothing: {facts}")
    opened = facts["opened"][0]
    check(len(facts["opened"]) == 1, f"opened more than once: {facts['opened']}")
    SAVED.append(unix_path(prefix, opened))
    return opened, SAVED[-1]


def examples(desktop_run, verdaxo, driver, source, prefix, scratch):
    folder = os.path.join(scratch, "9А класс")
    os.makedirs(folder)
    for name in os.listdir(os.path.join(source, "examples")):
        if name.lower().endswith(".txt"):
            shutil.copy(os.path.join(source, "examples", name), folder)
    status, facts, errors = drive(desktop_run, verdaxo, driver, folder, HEADING)
    check(status == 0, f"driver or program status {status}: {errors}")
    check(facts.get("window") == ["closed"], f"the window stayed: {facts}")
    check("error" not in facts, f"an error dialog: {facts.get('error')}")
    entries = facts.get("entry", [])
    check(len(entries) == len(os.listdir(folder)), f"the file list: {entries}")

    shown, path = saved_workbook(prefix, facts)
    check(re.fullmatch(r"C:\\users\\[^\\]+\\Documents\\" + re.escape(HEADING) +
                       r" \d{4}-\d\d-\d\d \d\d-\d\d( \(\d+\))?\.xlsx", shown),
          f"not the documents folder's name rule: {shown}")
    sheet = openpyxl.load_workbook(path).worksheets[0]
    check(sheet["D2"].value == HEADING, f"the heading: {sheet['D2'].value!r}")
    for offset, entry in enumerate(entries):
        row = 5 + offset
        values = [sheet.cell(row=row, column=column).value for column in range(1, 14)]
        check(all(value not in (None, "") for value in values[:12]), f"row {row}: {values}")
        # The example files are named after their pupils: surname_name.txt.
        check(values[1] == entry.split("_")[0], f"row {row} is not {entry}: {values[1]}")
    next_row = 5 + len(entries)
    check(sheet.cell(row=next_row, column=2).value is None, "a row beyond the files")
    averages = next_row + 2
    check(sheet.cell(row=averages, column=1).value == "Средние значения:",
          f"no footer at row {averages}")
    for column in (8, 9, 11, 12):
        formula = str(sheet.cell(row=averages, column=column).value)
        check(formula.startswith("="), f"column {column} of the averages: {formula}")
    print(f"{len(entries)} rows, footer at {averages}, saved as {shown}, window closed")


def refused_characters(desktop_run, verdaxo, driver, source, prefix, scratch):
    folder = os.path.join(scratch, "итог")
    os.makedirs(folder)
    fixtures = os.path.join(source, "tests", "cli", "fixtures")
    for name in ("pupil-1.txt", "pupil-2.txt"):
        shutil.copy(os.path.join(fixtures, name), folder)
    heading = '9А: итог "весна"? <1/2> | *'
    status, facts, errors = drive(desktop_run, verdaxo, driver, folder, heading)
    check(status == 0, f"driver or program status {status}: {errors}")
    check(facts.get("window") == ["closed"], f"the window stayed: {facts}")
    shown, path = saved_workbook(prefix, facts)
    stem = '9А_ итог _весна__ _1_2_ _ _'
    check(re.fullmatch(r"C:\\users\\[^\\]+\\Documents\\" + re.escape(stem) +
                       r" \d{4}-\d\d-\d\d \d\d-\d\d( \(\d+\))?\.xlsx", shown),
          f"the name: {shown}")
    sheet = openpyxl.load_workbook(path).worksheets[0]
    check(sheet["D2"].value == heading, f"the heading: {sheet['D2'].value!r}")
    check(sheet["B6"].value not in (None, ""), "the second file's row is missing")
    print(f"saved as {shown}, the heading as typed")


def failure(desktop_run, verdaxo, driver, source, prefix, scratch):
    folder = os.path.join(scratch, "сбой")
    os.makedirs(folder)
    fixtures = os.path.join(source, "tests", "cli", "fixtures")
    shutil.copy(os.path.join(fixtures, "pupil-1.txt"), os.path.join(folder, "a.txt"))
    shutil.copy(os.path.join(fixtures, "score-with-trailing-space.txt"), os.path.join(folder, "b.txt"))
    shutil.copy(os.path.join(fixtures, "pupil-3.txt"), os.path.join(folder, "c.txt"))
    status, facts, errors = drive(desktop_run, verdaxo, driver, folder, "Сбой")
    check(status == 0, f"driver or program status {status}: {errors}")
    check(facts.get("window") == ["open"], f"the window closed after a failure: {facts}")
    check(facts.get("selected") == ["3"], f"the selection changed: {facts.get('selected')}")
    shown, path = saved_workbook(prefix, facts)
    check(re.fullmatch(r"C:\\users\\[^\\]+\\Documents\\Сбой \d{4}-\d\d-\d\d \d\d-\d\d( \(неполная\))?( \(\d+\))?\.xlsx", shown),
          f"not the documents folder's name rule: {shown}")
    check(facts.get("opened-before-ok") == ["no"], "the workbook opened before the message was read")
    message = facts.get("error", [""])[0]
    # The failing file named: the window shows only its folder.
    expected = ("' 15 ' is not a valid integer value.\\nФайл с ошибкой: «b.txt».\\n\\n"
                "Неполная сводка сохранена в файле «" + shown + "».")
    check(message == expected, f"the error dialog said {message!r}, not {expected!r}")
    sheet = openpyxl.load_workbook(path).worksheets[0]
    check(sheet["B5"].value not in (None, ""), "the first file's row is missing")
    check(sheet["B6"].value not in (None, ""), "the failing file's first columns are missing")
    note = sheet.cell(row=7, column=1).value
    check(note is None or str(note).startswith("Сводка неполная: построение остановлено"),
          f"row 7 holds {note!r}")
    check(all(sheet.cell(row=row, column=1).value is None for row in range(8, 12)),
          "rows or a footer after the failure")
    print(f"error shown, then {shown} opened; window kept with its selection")


def folder_order(desktop_run, verdaxo, driver, source, prefix, scratch, cli):
    folder = os.path.join(scratch, "порядок")
    os.makedirs(folder)
    with open(os.path.join(source, "tests", "cli", "fixtures", "pupil-1.txt"), "rb") as pupil:
        lines = pupil.read().split(b"\n")
    # Each file's pupil is named after it (the surname is line 4), so a row tells its file.
    surnames = {".txt": "Точкин", "a.TXT": "Альфин", "Б.txt": "Большов", "б.txt": "Малышев",
                "е.txt": "Егоров", "ё.txt": "Ёлкин", "10.txt": "Десятов", "9.txt": "Девятов"}
    for name, surname in surnames.items():
        lines[3] = surname.encode("cp1251") + (b"\r" if lines[3].endswith(b"\r") else b"")
        with open(os.path.join(folder, name), "wb") as result:
            result.write(b"\n".join(lines))
    # A name that is all extension is a hidden file's; digits compare one by one; a
    # capital and its small letter are one letter, the capital first; "ё" follows "е".
    order = ["10.txt", "9.txt", "a.TXT", "Б.txt", "б.txt", "е.txt", "ё.txt"]
    rows = [surnames[name] for name in order]

    status, facts, errors = drive(desktop_run, verdaxo, driver, folder, "Порядок")
    check(status == 0, f"driver or program status {status}: {errors}")
    check(facts.get("entry", []) == order, f"the window's file list: {facts.get('entry')}")
    _, path = saved_workbook(prefix, facts)
    window_sheet = openpyxl.load_workbook(path).worksheets[0]
    window_rows = [window_sheet.cell(row=5 + i, column=2).value for i in range(len(order) + 1)]
    check(window_rows == rows + [None], f"the window's rows: {window_rows}")

    output = os.path.join(scratch, "порядок.xlsx")
    finished = subprocess.run([desktop_run, cli, "--title", "Порядок", "--output",
                               windows_path(output), "--folder", windows_path(folder)],
                              capture_output=True, text=True, encoding="utf-8", timeout=300)
    check(finished.returncode == 0, f"verdaxo-cli.exe --folder: {finished.stderr}")
    cli_sheet = openpyxl.load_workbook(output).worksheets[0]
    cli_rows = [cli_sheet.cell(row=5 + i, column=2).value for i in range(len(order) + 1)]
    check(cli_rows == window_rows, f"verdaxo-cli.exe --folder's rows: {cli_rows}")
    print(f"{len(order)} files in the same order in the window and the command line")


def main():
    case, desktop_run, verdaxo, driver, source, prefix = sys.argv[1:7]
    if case == "folder-order":
        scratch = tempfile.mkdtemp(prefix="verdaxo-window-e2e-", dir=os.path.dirname(prefix))
        try:
            folder_order(desktop_run, verdaxo, driver, source, prefix, scratch, sys.argv[7])
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
            for path in SAVED:
                if os.path.exists(path):
                    os.remove(path)
        return
    scratch = tempfile.mkdtemp(prefix="verdaxo-window-e2e-", dir=os.path.dirname(prefix))
    try:
        {"examples": examples, "refused-characters": refused_characters,
         "failure": failure}[case](desktop_run, verdaxo, driver, source,
                                                        prefix, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        for path in SAVED:
            if os.path.exists(path):
                os.remove(path)


if __name__ == "__main__":
    main()
