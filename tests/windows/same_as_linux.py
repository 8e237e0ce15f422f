#!/usr/bin/env python3
"""verdaxo-cli.exe under Wine against the Linux build's verdaxo-cli, case by case:

    same_as_linux.py WINE-RUN VERDAXO-CLI.EXE LINUX-VERDAXO-CLI SOURCE-DIR WORK-DIR

Each case runs both programs with the same arguments, each in a working folder of its
own that holds the same copies of the shared fixtures and the examples, so that
relative paths, and so the messages, are the same. Compared: the exit status,
standard output and error (UTF-8; a pipe on both sides), the names the folder holds
afterwards, and every cell of every sheet of each workbook written, read back by
openpyxl (values as written, formulas as their text). Fails when the Linux build is
missing, or is of other sources than this tree (configured from another tree, or older
than a source file of the program): build the dev preset first (scripts/test.sh does).

Where Windows differs by design, the Linux output is turned into what Windows must
print (as_on_windows) before the comparison: no --calc or --connect in the usage and
its own exit-code line, "\\" in the paths the messages show, and a Russian line below
the system's wording for the common file failures.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys

import openpyxl

wine_run, windows_cli, linux_cli, source, work = sys.argv[1:6]
source = pathlib.Path(source)
work = pathlib.Path(work)

FIXTURES = [source / "tests/cli/fixtures", source / "tests/fixtures"]



def without_windows_offices(text):
    """The usage without the live office only Windows offers (--excel: its synopsis line
    and its option with the lines that continue it), which Linux leaves out."""
    kept, skipping = [], False
    for line in text.split("\n"):
        if "--excel (" in line:
            continue
        if line.startswith("  --excel "):
            skipping = True
            continue
        if skipping and line.startswith(" " * 23):
            continue
        skipping = False
        kept.append(line)
    return "\n".join(kept)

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


# The usage's lines that only Linux offers (the live LibreOffice fill) and its exit-code
# line, and what Windows says instead.
LINUX_USAGE_ONLY = [
    "  verdaxo-cli [--title ТЕКСТ] --calc [--connect СОЕДИНЕНИЕ] (ФАЙЛ... | --folder ПАПКА)\n",
    "  --calc               заполнить новый документ LibreOffice Calc у вас на\n"
    "                       глазах и оставить его открытым, не сохраняя (вместо\n"
    "                       --output)\n"
    "  --connect СОЕДИНЕНИЕ с --calc: офис, ожидающий по этому соединению UNO\n"
    "                       (pipe,name=ИМЯ или socket,host=УЗЕЛ,port=ПОРТ); без\n"
    "                       него используется запущенный LibreOffice или\n"
    "                       запускается новый\n",
]
LINUX_EXIT_CODES = ("«ИМЯ (неполная).xlsx»); 2 - ошибка в параметрах; 130, 143, 129 - работа\n"
                    "прервана сигналом SIGINT, SIGTERM, SIGHUP (прежние файлы не изменены).\n")
WINDOWS_EXIT_CODES = ("«ИМЯ (неполная).xlsx»); 2 - ошибка в параметрах; 130 - работа прервана\n"
                      "клавишами Ctrl+C, 143 - завершением сеанса Windows, 129 - закрытием окна\n"
                      "консоли (прежние файлы не изменены).\n")
# The line Windows adds below a message's first line, by case.
WINDOWS_ADVICE = {
    "missing_file": ("verdaxo-cli: File not found.\n",
                     "verdaxo-cli: Файл «нет такого.txt» не найден: его удалили, переименовали или "
                     "перенесли после того, как папка была открыта. Откройте папку снова и "
                     "выберите файлы заново.\n"),
    "missing_folder": ("verdaxo-cli: Не удалось прочитать папку «нет такой папки»: Invalid "
                       "filename.\n",
                       "verdaxo-cli: Папка «нет такой папки» не найдена: проверьте, что она есть и "
                       "что её имя написано верно.\n"),
}


def as_on_windows(case, result):
    expected = dict(result)
    for stream in ("stdout", "stderr"):
        text = expected[stream]
        for line in LINUX_USAGE_ONLY:
            text = text.replace(line, "")
        text = text.replace(LINUX_EXIT_CODES, WINDOWS_EXIT_CODES)
        text = text.replace("Файл с ошибкой: ./", "Файл с ошибкой: .\\")
        if case in WINDOWS_ADVICE and stream == "stderr":
            first, advice = WINDOWS_ADVICE[case]
            assert first in text, f"{case}: Linux's message changed: {text!r}"
            text = text.replace(first, first + advice)
        expected[stream] = text
    return expected


def stale_build(program):
    """Why `program`, a build of this tree, is not of its present sources ("" when it is):
    its build was configured from another tree, or a source file it is made of (by the
    build's own record: ninja's inputs and the headers its objects were compiled from)
    changed after it was made."""
    built = pathlib.Path(program).resolve()
    build = next((folder for folder in built.parents if (folder / "CMakeCache.txt").exists()),
                 None)
    if build is None:
        return f"{program} has no CMakeCache.txt above it"
    home = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$",
                     (build / "CMakeCache.txt").read_text(errors="replace"), re.MULTILINE)
    if home is None or pathlib.Path(home.group(1)).resolve() != source.resolve():
        return f"{program} was configured from {home.group(1) if home else '?'}, not {source}"

    def ninja(*arguments):
        return subprocess.run(["ninja", "-C", str(build), "-t", *arguments], capture_output=True,
                              text=True, timeout=60, check=True).stdout.splitlines()

    try:
        inputs = ninja("inputs", str(built.relative_to(build)))
        objects = [line for line in inputs if line.endswith((".o", ".obj"))]
        headers = [line.strip() for line in ninja("deps", *objects) if line.startswith(" ")]
    except (OSError, subprocess.SubprocessError) as error:
        return f"the build's record of {program} cannot be read ({error})"
    made = built.stat().st_mtime
    tree = source.resolve()
    for name in inputs + headers:
        path = (build / name).resolve()
        if tree in path.parents and build not in path.parents and path.is_file() and \
                path.stat().st_mtime > made:
            return f"{path} changed after {program} was built"
    return ""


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
        "stdout": without_windows_offices(stdout.decode("utf-8", "replace")),
        "stderr": without_windows_offices(done.stderr.decode("utf-8", "replace")),
        "new names": sorted(set(after) - set(before)),
        "cells": written,
        "earlier files": kept,
    }


def main():
    if not os.access(linux_cli, os.X_OK):
        print(f"FAIL: the Linux build's verdaxo-cli is missing ({linux_cli}); "
              "build the dev preset first", file=sys.stderr)
        return 1
    for program, build in ((linux_cli, "dev"), (windows_cli, "windows")):
        why = stale_build(program)
        if why:
            print(f"FAIL: not a build of this tree's sources: {why}; build the {build} preset",
                  file=sys.stderr)
            return 1
    failed = 0
    for case in CASES:
        linux = as_on_windows(case, run([linux_cli], work / case / "linux", case))
        windows = run([wine_run, windows_cli], work / case / "windows", case)
        differences = [key for key in linux if linux[key] != windows[key]]
        if differences:
            failed += 1
            print(f"FAIL {case}:")
            for key in differences:
                print(f"  {key}:\n    Expected: {linux[key]!r}\n    Windows:  {windows[key]!r}")
        else:
            print(f"ok   {case}: status {linux['status']}, {len(linux['cells'])} workbook(s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
