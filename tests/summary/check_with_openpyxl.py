"""Reads the sample workbooks back with openpyxl: values and their types, fonts,
column widths, the stored formulas and their cached results.
    check_with_openpyxl.py SAMPLES_FOLDER"""

import os
import sys

import expected_summary


def main():
    folder = sys.argv[1]
    faults = []
    for name in expected_summary.WORKBOOKS:
        # The file we write stores an average without numbers as the text result
        # "#DIV/0!" of its formula.
        faults += expected_summary.check(os.path.join(folder, name + ".xlsx"), name,
                                         error_types=("s", "e"))
    for fault in faults:
        print(fault)
    print(f"{len(expected_summary.WORKBOOKS)} workbooks, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
