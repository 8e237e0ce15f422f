# SPDX-License-Identifier: MIT
"""The example class saved again as editors save it, through verdaxo-cli: the copies are
made here with Python's own codecs (UTF-8, UTF-8 with a mark, UTF-16 LE and BE with a
mark, and a folder mixing four forms), and each run's workbook, read back by openpyxl,
holds every cell of the Windows-1251 originals' workbook on every sheet. A UTF-16 file
with a byte too many stops the run with its message and the file's name.

    saved_again_test.py CLI EXAMPLES

Exit status: 0 passed, 1 failed."""

import os
import pathlib
import subprocess
import sys
import tempfile

import openpyxl

TIMEOUT = 120

FORMS = {
    "windows-1251": lambda text: text.encode("cp1251"),
    "utf-8": lambda text: text.encode("utf-8"),
    "utf-8 with a mark": lambda text: b"\xef\xbb\xbf" + text.encode("utf-8"),
    "utf-16 le with a mark": lambda text: b"\xff\xfe" + text.encode("utf-16-le"),
    "utf-16 be with a mark": lambda text: b"\xfe\xff" + text.encode("utf-16-be"),
}

FOLDERS = {
    "utf-8": ["utf-8"],
    "utf-8 with a mark": ["utf-8 with a mark"],
    "utf-16 le with a mark": ["utf-16 le with a mark"],
    "utf-16 be with a mark": ["utf-16 be with a mark"],
    "all four mixed": ["windows-1251", "utf-8", "utf-8 with a mark", "utf-16 le with a mark"],
}


def run(cli, work, *arguments):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
    env["LC_ALL"] = "C.UTF-8"
    return subprocess.run([cli, *arguments], env=env, capture_output=True, timeout=TIMEOUT,
                          cwd=work, stdin=subprocess.DEVNULL)


def cells(path):
    """Every non-empty cell of every sheet: {(sheet, coordinate): value}."""
    book = openpyxl.load_workbook(path)
    return {(sheet.title, cell.coordinate): cell.value
            for sheet in book.worksheets for row in sheet.iter_rows() for cell in row
            if cell.value is not None}


def summarise(cli, work, folder, output):
    done = run(cli, work, "-t", "9А", "-o", output, "-f", folder)
    if done.returncode != 0:
        raise AssertionError(f"{folder}: exit {done.returncode}: {done.stderr.decode()}")
    return cells(work / output)


def main(argv):
    cli, examples = argv[1], pathlib.Path(argv[2])
    originals = sorted(p for p in examples.iterdir() if p.suffix == ".txt")
    failed = []
    with tempfile.TemporaryDirectory() as scratch:
        work = pathlib.Path(scratch)
        expected = summarise(cli, work, str(examples), "originals.xlsx")
        last_row = 4 + len(originals)
        if not any(coordinate == f"M{last_row}" for _, coordinate in expected):
            failed.append(f"originals: the summary has no row {last_row}")

        for name, forms in FOLDERS.items():
            folder = work / name
            folder.mkdir()
            for index, original in enumerate(originals):
                text = original.read_bytes().decode("cp1251")
                (folder / original.name).write_bytes(FORMS[forms[index % len(forms)]](text))
            actual = summarise(cli, work, name, name + ".xlsx")
            for at in sorted(set(expected) | set(actual)):
                if expected.get(at) != actual.get(at):
                    failed.append(f"{name}: {at}: {actual.get(at)!r} instead of "
                                  f"{expected.get(at)!r}")

        broken = work / "broken"
        broken.mkdir()
        text = originals[0].read_bytes().decode("cp1251")
        (broken / "a.txt").write_bytes(originals[1].read_bytes())
        (broken / "b.txt").write_bytes(FORMS["utf-16 le with a mark"](text) + b"\n")
        done = run(cli, work, "-o", "broken.xlsx", "-f", "broken")
        err = done.stderr.decode("utf-8", "replace")
        for line in ("verdaxo-cli: Файл результатов в кодировке UTF-16 повреждён: в нём "
                     "нечётное число байтов.\n",
                     "verdaxo-cli: Файл с ошибкой: broken/b.txt\n"):
            if line not in err:
                failed.append(f"broken file: {line.strip()!r} not in {err!r}")
        if done.returncode != 1:
            failed.append(f"broken file: exit {done.returncode}")

    for line in failed:
        print("FAIL:", line, file=sys.stderr)
    cases = len(FOLDERS) + 1
    failed_cases = len({line.split(":")[0] for line in failed})
    print(f"{cases - failed_cases} passed, {failed_cases} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
