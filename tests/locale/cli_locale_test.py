"""verdaxo-cli under a Russian locale writes the same workbook as under C.UTF-8: the
same bytes in every part but the creation time, numbers with a full stop, and the
same cells in openpyxl and in LibreOffice.
    cli_locale_test.py CLI SOFFICE EXAMPLES WORK_FOLDER"""

import os
import pathlib
import shutil
import subprocess
import sys

import check_numeric_xml

TIMEOUT_SECONDS = 120
LOCALES = {"ru": "ru_RU.UTF-8", "c": "C.UTF-8"}


def environment(locale):
    env = {key: value for key, value in os.environ.items() if not key.startswith("LC_")}
    env["LANG"] = env["LC_ALL"] = locale
    return env


def main():
    cli, soffice, examples, work = sys.argv[1:]
    work = pathlib.Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    # The test means nothing where the Russian locale is missing.
    available = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout
    if "ru_RU.utf8" not in available.split():
        sys.exit("the ru_RU.UTF-8 locale is not generated (scripts/install-deps.sh does it)")

    books = {}
    for key, locale in LOCALES.items():
        books[key] = work / f"{key}.xlsx"
        subprocess.run(
            [cli, "--title", "9А профориентация", "--output", str(books[key]), "--folder", examples],
            env=environment(locale), check=True, timeout=TIMEOUT_SECONDS)

    failures = check_numeric_xml.faults_in(books["ru"])
    failures += [f"{name} differs" for name in check_numeric_xml.differing_parts(books["ru"], books["c"])]
    if check_numeric_xml.cells_of(books["ru"]) != check_numeric_xml.cells_of(books["c"]):
        failures.append("openpyxl reads other cells under the Russian locale")

    # LibreOffice reads both the same way (its own locale plays no part in the file).
    profile = work / "profile"
    subprocess.run(
        [soffice, f"-env:UserInstallation={profile.as_uri()}", "--headless", "--norestore",
         "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", str(work / "csv"),
         str(books["ru"]), str(books["c"])],
        env=environment("C.UTF-8"), check=True, timeout=TIMEOUT_SECONDS,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    csv = {key: (work / "csv" / f"{key}.csv").read_bytes() for key in LOCALES}
    if csv["ru"] != csv["c"] or "Средние значения:".encode() not in csv["ru"]:
        failures.append("LibreOffice reads other cells under the Russian locale")

    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
