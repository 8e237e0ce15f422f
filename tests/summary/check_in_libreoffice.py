"""Opens the sample workbooks in LibreOffice (headless, a private profile per pass)
and checks every cell as LibreOffice understood it, from the copy it saves: once as
it opens files by default (the cached results show) and once with recalculation on
load, where the formulas must compute the same averages and the division-by-zero
error where there is no number. A canary whose cached average is wrong on purpose
proves which of the two happened. The statistics sheets and the pupils' cards of the
samples are checked against their oracles in both passes too, and the statistics'
canary is the pupils' count of "class", its cache wrong on purpose. A copy of "class"
whose first pupil's surname is changed in the summary shows the new surname on the
pupil's card once recalculated.
    check_in_libreoffice.py SOFFICE SAMPLES_FOLDER WORK_FOLDER"""

import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import zipfile

import openpyxl

import expected_cards
import expected_statistics
import expected_summary

TIMEOUT_SECONDS = 120
CANARY_CELL = "H17"  # the analyticity average of "ten": 55
CANARY_CACHED = 999
STATISTICS_CANARY_CELL = "B3"  # the pupils of "class": 9
STATISTICS_CANARY_PUPILS = 9
RENAMED_SURNAME = "Переименованный"  # the summary's B5 of "class", shown on its card at A2

RECALC_ALWAYS = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
           xmlns:xs="http://www.w3.org/2001/XMLSchema"
           xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""


def make_canary(source_path, canary, part, cell):
    """A copy of a sample whose cached result in one cell of one sheet is wrong."""
    with zipfile.ZipFile(source_path) as source, \
            zipfile.ZipFile(canary, "w", zipfile.ZIP_DEFLATED) as out:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == part:
                text, count = re.subn(rf'(<c r="{cell}"[^>]*><f>[^<]*</f><v>)[^<]*(</v>)',
                                      rf"\g<1>{CANARY_CACHED}\g<2>", data.decode())
                if count != 1:
                    raise SystemExit(f"canary: {cell} with a cached result not found")
                data = text.encode()
            out.writestr(item, data)


def convert(soffice, work, files, recalculate):
    """Has LibreOffice open each file and save it as .xlsx into work/out."""
    profile = work / "profile"
    out = work / "out"
    shutil.rmtree(work, ignore_errors=True)
    (profile / "user").mkdir(parents=True)
    out.mkdir()
    if recalculate:
        (profile / "user" / "registrymodifications.xcu").write_text(RECALC_ALWAYS)
    command = [soffice, f"-env:UserInstallation={profile.as_uri()}", "--headless",
               "--invisible", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
               "--convert-to", "xlsx", "--outdir", str(out)]
    environment = dict(os.environ, HOME=str(work))
    process = subprocess.Popen(command + [str(f) for f in files], env=environment,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               start_new_session=True)
    try:
        output, _ = process.communicate(timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        raise SystemExit(f"LibreOffice did not finish within {TIMEOUT_SECONDS} s")
    finally:
        try:  # nothing of this pass outlives it
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    if process.returncode != 0:
        raise SystemExit(f"LibreOffice failed ({process.returncode}):\n{output.decode()}")
    return out


def main():
    soffice, samples, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    names = list(expected_summary.WORKBOOKS)
    canary = work / "canary.xlsx"
    work.mkdir(parents=True, exist_ok=True)
    make_canary(samples / "ten.xlsx", canary, "xl/worksheets/sheet1.xml", CANARY_CELL)
    statistics_canary = work / "statistics-canary.xlsx"
    make_canary(samples / "class.xlsx", statistics_canary, "xl/worksheets/sheet2.xml",
                STATISTICS_CANARY_CELL)
    statistics_names = names + ["class"]
    renamed = work / "renamed.xlsx"
    book = openpyxl.load_workbook(samples / "class.xlsx")
    book[expected_statistics.SUMMARY]["B5"] = RENAMED_SURNAME
    book.save(renamed)
    files = [samples / f"{name}.xlsx" for name in statistics_names] + [canary,
                                                                       statistics_canary,
                                                                       renamed]

    faults = []
    for mode, recalculate, canary_value, error_types in (
            ("as opened by default", False, CANARY_CACHED, ("e", "s")),
            ("recalculated on load", True, 55, ("e",))):
        out = convert(soffice, work / ("recalc" if recalculate else "default"), files,
                      recalculate)
        for name in names:
            saved = out / f"{name}.xlsx"
            if not saved.exists():
                faults.append(f"{mode}: {name}.xlsx was not opened")
                continue
            faults += [f"{mode}: {fault}" for fault in
                       expected_summary.check(saved, name, error_types=error_types,
                                                   escaped_texts=False, resaved=True)]
        for name in statistics_names:
            saved = out / f"{name}.xlsx"
            if saved.exists():
                faults += [f"{mode}: {fault}" for fault in
                           expected_statistics.check(saved, check_formulas=False)]
                faults += [f"{mode}: {fault}" for fault in
                           expected_cards.check(saved, check_formulas=False)]
            else:
                faults.append(f"{mode}: {name}.xlsx was not opened")
        statistics = openpyxl.load_workbook(out / "statistics-canary.xlsx",
                                            data_only=True)[expected_statistics.STATISTICS]
        want = CANARY_CACHED if not recalculate else STATISTICS_CANARY_PUPILS
        if statistics[STATISTICS_CANARY_CELL].value != want:
            faults.append(f"{mode}: statistics canary is "
                          f"{statistics[STATISTICS_CANARY_CELL].value!r}, want {want}")
        if recalculate:
            card = openpyxl.load_workbook(out / "renamed.xlsx",
                                          data_only=True)[expected_cards.CARDS]
            if card["A2"].value != RENAMED_SURNAME:
                faults.append(f"{mode}: the renamed pupil's card shows {card['A2'].value!r}, "
                              f"want {RENAMED_SURNAME!r}")
        shown = openpyxl.load_workbook(out / "canary.xlsx", data_only=True).worksheets[0]
        if shown[CANARY_CELL].value != canary_value:
            faults.append(f"{mode}: canary {CANARY_CELL} is {shown[CANARY_CELL].value!r}, "
                          f"want {canary_value}")

    for fault in faults:
        print(fault)
    print(f"{len(statistics_names)} workbooks in two passes, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
