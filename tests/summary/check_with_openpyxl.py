"""Reads the sample workbooks back with openpyxl: values and their types, fonts,
column widths, the stored formulas and their cached results; and the statistics
sheet and the pupils' cards of each against an oracle.
    check_with_openpyxl.py SAMPLES_FOLDER"""

import os
import pathlib
import sys

import expected_cards
import expected_statistics
import expected_summary

# Every sample has its statistics; "class" is there for them alone.
STATISTICS_SAMPLES = list(expected_summary.WORKBOOKS) + ["class"]


def main():
    folder = sys.argv[1]
    faults = []
    for name in expected_summary.WORKBOOKS:
        # The file we write stores an average without numbers as the text result
        # "#DIV/0!" of its formula.
        faults += expected_summary.check(os.path.join(folder, name + ".xlsx"), name,
                                         error_types=("s", "e"))
    for name in STATISTICS_SAMPLES:
        faults += expected_statistics.check(pathlib.Path(folder) / f"{name}.xlsx")
        faults += expected_cards.check(pathlib.Path(folder) / f"{name}.xlsx")
    for fault in faults:
        print(fault)
    print(f"{len(expected_summary.WORKBOOKS)} workbooks, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
