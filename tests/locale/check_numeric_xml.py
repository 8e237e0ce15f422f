"""Checks that a workbook's XML holds its numbers in the one form every reader takes
(a full stop as the decimal separator), that openpyxl opens it, and, given a
reference written under another locale, that both hold the same bytes in every part
but the creation time.
    check_numeric_xml.py WORKBOOK [REFERENCE]"""

import re
import sys
import zipfile
import xml.etree.ElementTree as ElementTree

import openpyxl

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
# A number with a decimal comma, the way printf writes one under a Russian locale.
COMMA_NUMBER = re.compile(r"^[-+]?\d+,\d+([eE][-+]?\d+)?$")
NUMBER = re.compile(r"^[-+]?\d+(\.\d+)?([eE][-+]?\d+)?$")
TEXT_CELL_TYPES = {"s", "str", "inlineStr", "e", "b"}
# Differs from run to run by design.
VARYING_PARTS = {"docProps/core.xml"}


def faults_in(path):
    faults = []
    with zipfile.ZipFile(path) as workbook:
        for name in workbook.namelist():
            if not name.endswith(".xml") and not name.endswith(".rels"):
                continue
            root = ElementTree.fromstring(workbook.read(name))
            for element in root.iter():
                for attribute, value in element.attrib.items():
                    if COMMA_NUMBER.match(value):
                        faults.append(f"{name}: {element.tag} {attribute}={value!r}")
                if element.tag == MAIN + "c" and element.get("t") not in TEXT_CELL_TYPES:
                    value = element.find(MAIN + "v")
                    if value is not None and not NUMBER.match(value.text or ""):
                        faults.append(f"{name}: cell {element.get('r')} <v>{value.text}</v>")
    return faults


def cells_of(path):
    try:
        book = openpyxl.load_workbook(path)
    except Exception as error:  # what a user's reader would refuse, shown as a fault
        return {("openpyxl refuses the file", str(path)): str(error)}
    return {
        (sheet.title, cell.coordinate): cell.value
        for sheet in book.worksheets
        for row in sheet.iter_rows()
        for cell in row
        if cell.value is not None
    }


def differing_parts(path, reference):
    with zipfile.ZipFile(path) as left, zipfile.ZipFile(reference) as right:
        names = set(left.namelist()) | set(right.namelist())
        return sorted(
            name
            for name in names - VARYING_PARTS
            if name not in left.namelist()
            or name not in right.namelist()
            or left.read(name) != right.read(name)
        )


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    failures = faults_in(sys.argv[1])
    cells = cells_of(sys.argv[1])
    if not cells:
        failures.append("openpyxl finds no cell")
    if len(sys.argv) == 3:
        if cells != cells_of(sys.argv[2]):
            failures.append("the cells differ from the reference's")
        failures += [f"{name} differs from the reference" for name in differing_parts(*sys.argv[1:])]
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
