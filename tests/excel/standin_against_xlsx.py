#!/usr/bin/env python3
"""The stand-in's cells against the .xlsx workbook of the same files, read by openpyxl.

    standin_against_xlsx.py cli WINE_RUN STANDIN DUMP_TOOL CLI SOURCE_DIR SCRATCH
    standin_against_xlsx.py window WINE_RUN STANDIN DUMP_TOOL CLI SOURCE_DIR SCRATCH \\
                            DESKTOP_RUN VERDAXO_EXE DRIVER_EXE

The stand-in is registered in the prefix (the cli case: WINE_RUN's, from WINEPREFIX; the
window case: the Wine desktop's), filled from the examples — by `verdaxo-cli.exe --excel`,
or by verdaxo.exe driven with every file selected and the heading typed — and dumped;
every cell of the summary, statistics and cards sheets must have the value and the
kind of the workbook `verdaxo-cli.exe -o` writes for the same files and heading (a
formula by its text), the new workbook must be the only one, left open and unsaved
(nothing saved, closed or quit). The window must close and open no file. The formulas
as Excel holds them are then evaluated by Excel's rules (excel_formula.py) over the
stand-in's own cells: the averages must be the means of the pupils' numbers, and the
statistics sheet must be the one tests/summary/expected_statistics.py works out from
the summary's rows.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl

import excel_formula

HEADING = "9А профориентация"


def windows_path(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


def check(condition, message):
    if not condition:
        print("FAILED:", message)
        sys.exit(1)


def finish(command, timeout=240):
    """The command's status, standard output and error, read from files: a stand-in it
    starts inherits its output and outlives it, and a pipe would wait for the stand-in."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run(command, stdout=out, stderr=err, stdin=subprocess.DEVNULL,
                                timeout=timeout).returncode
        out.seek(0)
        err.seek(0)
        return (status, out.read().decode("utf-8", "replace"),
                err.read().decode("utf-8", "replace"))


def run(command, what):
    status, out, err = finish(command)
    check(status == 0, f"{what}: status {status}: {out} {err}")
    return out


def unescaped(field):
    out, i = [], 0
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field):
            nxt = field[i + 1]
            out.append({"t": "\t", "n": "\n", "r": "\r"}.get(nxt, nxt))
            i += 2
        else:
            out.append(field[i])
            i += 1
    return "".join(out)


def read_dump(path):
    """The dump's calls, its workbooks' sheet names and cells {(book, sheet): {(r, c): (kind, v)}}."""
    calls, names, cells, books = [], {}, {}, 0
    with open(path, encoding="utf-8") as dump:
        for line in dump.read().splitlines():
            fields = [unescaped(f) for f in line.split("\t")]
            if fields[0] == "call":
                calls.append(fields[1])
            elif fields[0] == "workbook":
                books += 1
            elif fields[0] == "sheet":
                names[(int(fields[1]), int(fields[2]))] = fields[3]
            elif fields[0] == "cell":
                key = (int(fields[1]), int(fields[2]))
                cells.setdefault(key, {})[(int(fields[3]), int(fields[4]))] = (fields[5], fields[6])
    return calls, books, names, cells


def same_value(kind, value, wanted):
    """A dumped cell against openpyxl's value of the same cell."""
    if kind == "n":
        return isinstance(wanted, (int, float)) and not isinstance(wanted, bool) and \
            math.isclose(float(value), float(wanted), rel_tol=1e-12, abs_tol=1e-12)
    if kind == "b":
        return isinstance(wanted, bool) and wanted == (float(value) != 0)
    if kind in ("t", "q"):
        return isinstance(wanted, str) and not wanted.startswith("=") and value == wanted
    if kind in ("f", "fn"):
        return isinstance(wanted, str) and value == wanted
    return False


def compare(dump_path, xlsx_path):
    calls, books, names, cells = read_dump(dump_path)
    check(calls == [], f"the stand-in was asked to save, close or quit: {calls}")
    check(books == 1, f"{books} workbooks, not the one new workbook")
    workbook = openpyxl.load_workbook(xlsx_path)
    check(len(workbook.worksheets) == 3, f"the .xlsx workbook has {len(workbook.worksheets)} sheets")
    own = sorted(sheet for book, sheet in names if book == 1)
    check(len(own) == len(workbook.worksheets),
          f"the stand-in's workbook has {len(own)} sheets: {[names[(1, n)] for n in own]}")
    compared = 0
    for number, sheet in enumerate(workbook.worksheets, start=1):
        dumped = cells.get((1, number), {})
        check(names.get((1, number)) == sheet.title,
              f"sheet {number} is {names.get((1, number))!r}, not {sheet.title!r}")
        wanted = {(cell.row, cell.column): cell.value
                  for row in sheet.iter_rows() for cell in row if cell.value not in (None, "")}
        check(len(wanted) > 0, f"nothing in sheet {number} of the .xlsx workbook")
        for place, value in wanted.items():
            check(place in dumped, f"sheet {number} {place}: {value!r} is missing in the stand-in")
            kind, got = dumped[place]
            check(same_value(kind, got, value),
                  f"sheet {number} {place}: the stand-in has {kind} {got!r}, the .xlsx {value!r}")
        extra = {p: v for p, v in dumped.items() if p not in wanted and v[1] != ""}
        check(not extra, f"sheet {number}: cells the .xlsx workbook lacks: {sorted(extra.items())[:5]}")
        compared += len(wanted)
    check_results(names, cells)
    return compared


def dumped_value(kind, value):
    if kind == "n":
        return float(value)
    if kind == "b":
        return float(value) != 0
    if kind == "e":
        return excel_formula.Error(value)
    return value  # a text, or a formula's text


def check_results(names, cells):
    """The results of the stand-in's formulas, as Excel computes them, against the oracle."""
    sheets = {names[(1, number)]: {place: dumped_value(*content) for place, content in found.items()}
              for (book, number), found in cells.items() if book == 1}
    book = excel_formula.Workbook(sheets)
    summary, statistics = (names[(1, 1)], names[(1, 2)])
    last = 5
    while book.value(summary, last + 2, 1) != "Средние значения:":
        last += 1
        check(last < 40000, "no averages row in the stand-in's summary")
    rows = [[book.value(summary, row, column) for column in range(1, 14)]
            for row in range(5, last)]
    for column in (8, 9, 11, 12):
        numbers = [row[column - 1] for row in rows if excel_formula.is_number(row[column - 1])]
        got = book.value(summary, last + 2, column)
        want = sum(numbers) / len(numbers) if numbers else excel_formula.DIV0
        check(got == want or (excel_formula.is_number(got) and excel_formula.is_number(want)
                              and math.isclose(got, want, rel_tol=1e-12)),
              f"the average in column {column} is {got!r} to Excel, not {want!r}")
    results = {place: book.value(statistics, *place) for place in sheets[statistics]}
    faults = expected_statistics.cell_faults(
        "the stand-in", rows, {place: value for place, value in results.items() if value is not None})
    check(not faults, "the statistics as Excel computes them:\n  " + "\n  ".join(faults[:20]))


def fill_by_command_line(args, folder, scratch):
    run([args["wine_run"], args["cli"], "--excel", "--title", HEADING, "--folder",
         windows_path(folder)], "verdaxo-cli.exe --excel")
    return args["wine_run"]


def fill_by_window(args, folder, scratch):
    desktop_run, verdaxo, driver = args["extra"]
    status, out, err = finish(
        [desktop_run, driver, windows_path(verdaxo), windows_path(folder), HEADING], 600)
    facts = {}
    for line in out.splitlines():
        fact, _, value = line.partition(" ")
        facts.setdefault(fact, []).append(value)
    check(status == 0, f"driver status {status}: {err}")
    check("error" not in facts, f"an error dialog: {facts.get('error')}")
    check(facts.get("window") == ["closed"], f"the window stayed: {facts}")
    check("opened" not in facts, f"a file was opened instead of filling Excel: {facts}")
    check(len(facts.get("entry", [])) == len(os.listdir(folder)), f"the file list: {facts}")
    return desktop_run


def main():
    case = sys.argv[1]
    names = ["wine_run", "standin", "dump_tool", "cli", "source", "scratch"]
    args = dict(zip(names, sys.argv[2:8]))
    global expected_statistics
    sys.path.insert(0, os.path.join(args["source"], "tests", "summary"))
    import expected_statistics
    args["extra"] = sys.argv[8:]
    os.makedirs(args["scratch"], exist_ok=True)
    scratch = tempfile.mkdtemp(prefix=f"standin-{case}-", dir=args["scratch"])
    folder = os.path.join(scratch, "9А класс")
    os.makedirs(folder)
    for name in sorted(os.listdir(os.path.join(args["source"], "examples"))):
        if name.lower().endswith(".txt"):
            shutil.copy(os.path.join(args["source"], "examples", name), folder)
    fill = {"cli": fill_by_command_line, "window": fill_by_window}[case]
    # The stand-in lives in the prefix of the program that fills it.
    prefix_run = args["extra"][0] if case == "window" else args["wine_run"]
    run([prefix_run, args["standin"], "/regserver"], "registering the stand-in")
    try:
        fill(args, folder, scratch)
        dump = os.path.join(scratch, "dump.txt")
        run([prefix_run, args["dump_tool"], windows_path(dump)], "dumping the stand-in")
    finally:
        # Ends a stand-in left by a failure.
        finish([prefix_run, args["dump_tool"], windows_path(os.path.join(scratch, "last.txt"))])
        run([prefix_run, args["standin"], "/unregserver"], "unregistering the stand-in")
    xlsx = os.path.join(scratch, "summary.xlsx")
    run([args["wine_run"], args["cli"], "--title", HEADING, "--output", windows_path(xlsx),
         "--folder", windows_path(folder)], "verdaxo-cli.exe --output")
    compared = compare(dump, xlsx)
    print(f"{compared} cells of the three sheets alike, one workbook left open and unsaved, "
          "its formulas' results as the oracle's")
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
