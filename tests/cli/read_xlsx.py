#!/usr/bin/env python3
"""Prints the first sheet of an .xlsx workbook for the end-to-end tests.

First line: "sheets", then the number of sheets. Then one line per non-empty cell:
row, column, kind (n number, s text, f formula), value, and for a formula its cached
result; tab-separated, with backslash, tab and line feed escaped as \\\\, \\t and \\n.
"""
import sys

import openpyxl


def shown(value):
    if isinstance(value, float) and value.is_integer():
        value = int(value)
    text = "" if value is None else str(value)
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def main(path):
    with_formulas = openpyxl.load_workbook(path)
    with_results = openpyxl.load_workbook(path, data_only=True)
    print(f"sheets\t{len(with_formulas.worksheets)}")
    sheet = with_formulas.worksheets[0]
    results = with_results.worksheets[0]
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = {"f": "f", "n": "n"}.get(cell.data_type, "s")
            cached = results.cell(row=cell.row, column=cell.column).value if kind == "f" else ""
            print("\t".join([str(cell.row), str(cell.column), kind, shown(cell.value),
                             shown(cached)]))


if __name__ == "__main__":
    main(sys.argv[1])
