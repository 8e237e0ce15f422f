"""Prints summaries written by verdaxo-cli to PDF with LibreOffice (headless, a
private profile) and checks the pages as they come out of the printer: A4 landscape,
every column on every page with the header row repeated on top, every title whole,
the page footer "Страница N из M"; the class of the examples (14 pupils, averages and
legend) on one page with no word of a pupil's broken, a class of 30 on at most two;
then the statistics sheet with its tables on a few pages of their own. The class
folder of examples gives the pictures of the README (its pages are left in
WORK_FOLDER as PNG).
    print_to_pdf.py CLI SOFFICE EXAMPLES_FOLDER WORK_FOLDER"""

import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys

import host_fonts

TIMEOUT_SECONDS = 120
A4_LANDSCAPE = (841.89, 595.28)  # points
TITLES = ["Класс", "Фамилия", "Имя", "Отчество", "Жел. область", "Темперамент",
          "Тип личности", "Аналитичность,%", "Креативность,%", "Соц. направленность",
          "Самоуважение,%", "Самоконтроль,%", "Рек. области"]
# Wrapped at their blanks, each word of a title prints whole, apart from its neighbours.
TITLE_WORDS = [word for title in TITLES for word in title.split()]
PAGES_OF_THE_CLASS = 1  # the examples' 14 pupils with the averages and the legend
LARGE_CLASS = 30
MOST_PAGES_OF_THE_LARGE_CLASS = 2
# The statistics sheet follows: its first page, the classes' page and the fields'
# page (a class's many fields may run on to one more).
STATISTICS_START = "Учащихся:"
STATISTICS_TABLES = ["Темперамент", "Тип личности", "Соц. направленность",
                     "Желаемая", "По классам", "Рекомендуемые"]  # wrapped: single words
MOST_PAGES_OF_STATISTICS = 5


def run(command, timeout, **options):
    """Runs a command in its own process group, which ends with it."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               start_new_session=True, **options)
    try:
        output, _ = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        raise SystemExit(f"{command[0]} did not finish within {timeout} s")
    finally:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    if process.returncode != 0:
        raise SystemExit(f"{command[0]} failed ({process.returncode}):\n{output.decode()}")
    return output.decode()


def print_to_pdf(soffice, workbook, work):
    profile = work / "profile"
    shutil.rmtree(profile, ignore_errors=True)
    (profile / "user").mkdir(parents=True)
    run([soffice, f"-env:UserInstallation={profile.as_uri()}", "--headless", "--invisible",
         "--norestore", "--nologo", "--nodefault", "--nolockcheck",
         "--convert-to", "pdf", "--outdir", str(work), str(workbook)],
        TIMEOUT_SECONDS, env=dict(os.environ, HOME=str(work)))
    pdf = workbook.with_suffix(".pdf")
    if not pdf.exists():
        raise SystemExit(f"LibreOffice wrote no {pdf.name}")
    return pdf


def pages_of(pdf):
    """The size (width, height in points) and the text of every page."""
    info = run(["pdfinfo", "-f", "1", "-l", "9999", str(pdf)], 60)
    sizes = [(float(w), float(h)) for w, h in
             re.findall(r"^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)]
    texts = run(["pdftotext", "-layout", str(pdf), "-"], 60).split("\f")
    return list(zip(sizes, texts))


def check(pdf, faults, most_pages):
    """Checks the summary's pages and the statistics sheet's behind them; returns the
    summary's pages."""
    pages = pages_of(pdf)
    starts = [i for i, (_, text) in enumerate(pages) if STATISTICS_START in text]
    if not starts:
        faults.append(f"{pdf.name}: no statistics sheet printed")
    summary = pages[:starts[0]] if starts else pages
    statistics = pages[len(summary):]
    if not 1 <= len(summary) <= most_pages:
        faults.append(f"{pdf.name}: {len(summary)} summary pages, want 1 to {most_pages}")
    if len(statistics) > MOST_PAGES_OF_STATISTICS:
        faults.append(f"{pdf.name}: {len(statistics)} statistics pages, "
                      f"want at most {MOST_PAGES_OF_STATISTICS}")
    for number, ((width, height), text) in enumerate(pages, 1):
        where = f"{pdf.name}, page {number}"
        if abs(width - A4_LANDSCAPE[0]) > 1 or abs(height - A4_LANDSCAPE[1]) > 1:
            faults.append(f"{where}: {width} x {height} pt, want A4 landscape")
        if number <= len(summary):
            words = set(text.split())
            for word in TITLE_WORDS:
                if word not in words:
                    faults.append(f"{where}: the header row lacks {word!r} whole")
        # The pages of both sheets are numbered through.
        footer = f"Страница {number} из {len(pages)}"
        if footer not in text:
            faults.append(f"{where}: no footer {footer!r}")
    printed = "".join(text for _, text in statistics)
    for table in STATISTICS_TABLES:
        if table not in printed:
            faults.append(f"{pdf.name}: the statistics lack {table!r}")
    return summary


def pupil_words(workbook):
    """Every word of the pupils' texts (at blanks and commas) as the summary holds them."""
    import openpyxl
    sheet = openpyxl.load_workbook(workbook).worksheets[0]
    words = []
    row = 5
    while sheet.cell(row, 1).value is not None:
        for column in range(1, 14):
            value = sheet.cell(row, column).value
            if isinstance(value, str):
                words += [w for w in re.split(r"[\s,]+", value) if w]
        row += 1
    return words


def main():
    host_fonts.require_expected_fonts()
    cli, soffice, examples, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3]), \
        pathlib.Path(sys.argv[4])
    if not soffice or not shutil.which(soffice):
        raise SystemExit("LibreOffice (soffice) is needed to print: run scripts/install-deps.sh")
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)

    faults = []
    whole = work / "9А.xlsx"
    run([cli, "--title", "9А профориентация", "--output", str(whole), "--folder",
         str(examples)], 60)
    pages = check(print_to_pdf(soffice, whole, work), faults, PAGES_OF_THE_CLASS)
    if len(pages) != PAGES_OF_THE_CLASS:
        faults.append(f"{whole.name}: {len(pages)} summary pages, want {PAGES_OF_THE_CLASS}")
    # The print area holds the whole table and footer: every pupil, the averages and
    # the legend's last line are printed somewhere; and every word of a pupil's texts
    # prints whole (a word broken inside, or cut at its column's edge, does not).
    printed = "".join(text for _, text in pages)
    for wanted in pupil_words(whole) + ["Средние значения:", "Артистический"]:
        if wanted not in printed:
            faults.append(f"{whole.name}: {wanted!r} is not printed whole")

    # A larger class: the examples again and again, each file under a name of its own.
    large = work / "large"
    large.mkdir()
    sources = sorted(examples.glob("*.txt"))
    for i in range(LARGE_CLASS):
        source = sources[i % len(sources)]
        shutil.copyfile(source, large / f"{i:02d}_{source.name}")
    larger = work / "30.xlsx"
    run([cli, "--title", "Параллель", "--output", str(larger), "--folder", str(large)], 60)
    check(print_to_pdf(soffice, larger, work), faults, MOST_PAGES_OF_THE_LARGE_CLASS)

    run(["pdftoppm", "-r", "80", "-png", str(whole.with_suffix(".pdf")), str(work / "page")], 60)

    for fault in faults:
        print(fault)
    print(f"2 summaries printed, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
