"""Hostile input, saving faults and the hand-off of the workbook through the real
verdaxo-cli, one case per CTest test. Every case checks what the user sees (the exit code
and the message on stderr) and what was kept (the workbook read back with openpyxl: the
rows written before the failure, no footer after a failed run; byte for byte, an earlier
file of the same name that a failed run or save must not touch; links, modes, and no
temporary file left behind).

    hostile_cli_test.py --list
    hostile_cli_test.py CLI CASE

Exit status: 0 passed, 1 failed, 77 skipped (with the reason on stdout)."""

import csv
import grp
import io
import json
import os
import pathlib
import pty
import pwd
import random
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time
import zipfile

import openpyxl

SKIPPED = 77
# How the line begins that a file stopping the run leaves on the sheet.
INCOMPLETE_NOTE = "Сводка неполная: построение остановлено на файле «"
RUN_TIMEOUT = 120  # seconds; a run that takes longer counts as hung

# The reader's example file; every case starts from it and breaks one thing.
SAMPLE = [
    "Результаты тестирования",
    "Дата: 12.03.2024",
    "Ученик:",
    "пРИМЕРОВА",
    "анна",
    "СЕРГЕЕВНА",
    "9Б",
    "Желаемая область:",
    "информатика",
    "Тест1.",
    "Опросник темперамента",
    "Результаты по шкалам:",
    "---",
    "Шкала 1 - 15(пояснение)",
    "---",
    "Шкала 2 - 9(пояснение)",
    "Тесты3,4.",
    "Профиль",
    "естественно-научный (30%)",
    "социально-гуманитарный (45%)",
    "физико-математический (25%)",
    "Тест5.",
    "Мышление",
    "Аналитичность (62%)",
    "Тест6.",
    "Воображение",
    "Креативность (48%)",
    "Тест7.",
    "Интересы",
    "Реалистический (20%)",
    "Социальный (35%)",
    "Предприимчивый (35%)",
    "Артистический (10%)",
    "Тест8.",
    "Самооценка",
    "Самоуважение (70%)",
    "---",
    "Самоконтроль (55%)",
    "Рекомендуемые направления: информатика, экономика,",
    "техника.",
]
# Its row as the sheet holds it (digits become numbers).
SAMPLE_ROW = ["9Б", "Примерова", "Анна", "Сергеевна", "информатика", "С", "с-г", 62, 48, "С",
              70, 55, "информатика, экономика,техника"]
MARKERS = ["Тест1.", "Тесты3,4.", "Тест5.", "Тест6.", "Тест7.", "Тест8.", "направлени"]
# How many columns a file delivers before the search for each marker.
COLUMNS_BEFORE_MARKER = {"Тест1.": 5, "Тесты3,4.": 6, "Тест5.": 7, "Тест6.": 8, "Тест7.": 9,
                         "Тест8.": 10, "направлени": 12}
FOOTER_TITLE = "Средние значения:"
EARLIER_BYTES = b"an earlier summary that a failed save must not touch"


class Failed(Exception):
    pass


class Skipped(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failed(message)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise Failed(f"{what}:\n  expected {expected!r}\n  actual   {actual!r}")


def encode(lines, newline="\r\n"):
    """A result file's bytes: Windows-1251, CRLF, a final line break."""
    return "".join(line + newline for line in lines).encode("cp1251")


def sample(**changes):
    """The sample with lines replaced: line_N=text (N counted from 1)."""
    lines = list(SAMPLE)
    for key, text in changes.items():
        lines[int(key.removeprefix("line_")) - 1] = text
    return lines


def marker_missing(marker):
    """The sample in which no line holds `marker` (one letter of it differs)."""
    broken = {"направлени": "НАПРАВЛЕНИ"}.get(marker, marker.replace("Тест", "Тест "))
    return [line.replace(marker, broken) for line in SAMPLE]


def missing_marker_message(marker):
    return f"В файле результатов не найден раздел «{marker}»."


def visible(text):
    """A cell text without what the workbook may replace: control characters and U+FFFD."""
    return "".join(c for c in text if not (ord(c) < 0x20 and c not in "\t\n") and c != "\ufffd")


class Workspace:
    """A temporary folder for one case, readable by every user (for the unprivileged runs)."""

    def __init__(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="verdaxo-hostile-"))
        self.root.chmod(0o755)

    def write(self, name, data):
        path = self.root / os.fsdecode(name) if isinstance(name, bytes) else self.root / name
        path.write_bytes(data)
        return path

    def fifo(self, name):
        path = self.root / name
        os.mkfifo(path)
        return path

    def out(self, name="out.xlsx", earlier=EARLIER_BYTES):
        path = self.root / name
        if earlier is not None:
            path.write_bytes(earlier)
        return path

    def cleanup(self):
        for folder, dirs, _ in os.walk(self.root):
            for name in dirs:  # read-only folders must not stop the removal
                os.chmod(os.path.join(folder, name), 0o755)
        shutil.rmtree(self.root, ignore_errors=True)


class Cli:
    def __init__(self, path):
        self.path = pathlib.Path(path).resolve()

    def command(self, arguments, user=None):
        command = [str(self.path)] + [os.fsdecode(a) if isinstance(a, bytes) else str(a)
                                      for a in arguments]
        return command if user is None else user + command

    def run(self, *arguments, user=None, timeout=RUN_TIMEOUT, cwd=None, umask=-1,
            stdout=subprocess.PIPE, text=True):
        """(exit code, stdout, stderr); stdout as bytes when not `text`."""
        process = subprocess.Popen(self.command(arguments, user), stdout=stdout,
                                   stderr=subprocess.PIPE, start_new_session=True, cwd=cwd,
                                   umask=umask)
        try:
            out, err = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            raise Failed(f"verdaxo-cli did not finish within {timeout} s (hung)")
        out = out or b""
        return (process.returncode, out.decode("utf-8", "replace") if text else out,
                err.decode("utf-8", "replace"))


def unprivileged(workspace, cli):
    """The prefix that runs a command as nobody when we are root, or None when we are not;
    the program is copied where nobody can reach it."""
    if os.getuid() != 0:
        return None
    if shutil.which("setpriv") is None:
        raise Skipped("setpriv (util-linux) is needed to run as an unprivileged user")
    try:
        pwd.getpwnam("nobody")
    except KeyError:
        raise Skipped("there is no user nobody to run as")
    group = "nogroup"
    try:
        grp.getgrnam(group)
    except KeyError:
        group = str(pwd.getpwnam("nobody").pw_gid)
    copy = workspace.root / "bin" / cli.path.name
    copy.parent.mkdir()
    shutil.copy2(cli.path, copy)
    copy.chmod(0o755)
    cli.path = copy
    return ["setpriv", "--reuid=nobody", f"--regid={group}", "--clear-groups"]


class Book:
    """The first sheet of a written workbook, cell by cell."""

    def __init__(self, path):
        try:
            self.sheet = openpyxl.load_workbook(path).worksheets[0]
        except Exception as error:  # any refusal is the finding
            raise Failed(f"the workbook {path} does not open: {error!r}")
        self.cells = {(c.row, c.column): c for row in self.sheet.iter_rows() for c in row
                      if c.value is not None}

    def value(self, row, column):
        cell = self.cells.get((row, column))
        return None if cell is None else cell.value

    def expect_row(self, row, expected):
        """Columns 1..len(expected) as given (None: empty), the rest of the row empty."""
        for column in range(1, 14):
            want = expected[column - 1] if column <= len(expected) else None
            expect_equal(self.value(row, column), want, f"cell ({row}, {column})")

    def expect_no_formulas(self, rows):
        """Data rows hold values only (the footer's averages are the sheet's own formulas)."""
        for (row, column), cell in self.cells.items():
            if row in rows:
                expect(cell.data_type != "f", f"cell ({row}, {column}) holds a formula: {cell.value!r}")

    def expect_unfinished(self, last_data_row, stopped_by=None):
        """A failed run: the header stays, no footer; below the last data row at most the
        bold line that the summary is incomplete, in column A of the row after the file
        that stopped it, naming that file (`stopped_by`: a path, then the line is there)."""
        expect_equal(self.value(4, 1), "Класс", "header cell A4")
        expect_equal(self.value(4, 13), "Рек. области", "header cell M4")
        below = sorted(key for key in self.cells if key[0] > last_data_row)
        notes = [key for key in below if key[1] == 1 and key[0] <= last_data_row + 2 and
                 str(self.value(*key)).startswith(INCOMPLETE_NOTE)]
        expect(below == notes[:1],
               f"cells below the data after a failed run (a footer?): {below[:5]}")
        if stopped_by is not None:
            expect(notes, f"no line that the summary is incomplete below row {last_data_row}")
        for key in notes:
            note = self.value(*key)
            expect(self.cells[key].font.b, f"the line {note!r} is not bold")
            if stopped_by is not None:
                expect(f"«{stopped_by}»" in note, f"the line {note!r} names no {stopped_by}")

    def expect_footer(self, next_row):
        expect_equal(self.value(next_row + 2, 1), FOOTER_TITLE, "the averages row title")


def expect_unfinished_long(path, last_data_row):
    """Book.expect_unfinished for a workbook of many rows, without loading every cell:
    the header read in read-only mode, and the last row the first sheet stores."""
    try:
        with zipfile.ZipFile(path) as archive:
            rows = re.findall(rb'<row r="(\d+)"', archive.read("xl/worksheets/sheet1.xml"))
        last_row = int(rows[-1]) if rows else 0
        book = openpyxl.load_workbook(path, read_only=True)
        try:
            sheet = book.worksheets[0]
            header = next(sheet.iter_rows(min_row=4, max_row=4, values_only=True))
            last = next(sheet.iter_rows(min_row=last_row, max_row=last_row, values_only=True))
        finally:
            book.close()
    except Exception as error:  # any refusal is the finding
        raise Failed(f"the workbook {path} does not open: {error!r}")
    expect_equal(header[0], "Класс", "header cell A4")
    expect_equal(header[12], "Рек. области", "header cell M4")
    if last_row != last_data_row:
        # Only the line that the summary is incomplete may stand below the data.
        note = last[0] if last else None
        expect(last_data_row < last_row <= last_data_row + 2 and
               str(note).startswith(INCOMPLETE_NOTE) and not any(last[1:]),
               f"the last row stored is {last_row}, not {last_data_row} (a footer?)")


MESSAGE_PREFIX = "verdaxo-cli: "


def first_lines(err):
    """The lines on stderr, each of which must start with the program's name, without it."""
    lines = err.splitlines()
    for line in lines:
        expect(line.startswith(MESSAGE_PREFIX), f"a line without {MESSAGE_PREFIX!r}: {line!r}")
    return [line.removeprefix(MESSAGE_PREFIX) for line in lines]


def expect_failed_run(result, message, failing_path):
    """Exit 1; the dialog text first, then the file that failed."""
    code, _, err = result
    lines = first_lines(err)
    expect_equal(code, 1, f"exit code (stderr: {err!r})")
    expect(lines, "nothing on stderr")
    expect_equal(lines[0], message, "the message")
    if failing_path is not None:
        expect(len(lines) > 1 and lines[1] == f"Файл с ошибкой: {os.fsdecode(failing_path)}",
               f"the failing file is not named: {lines[1:]!r}")


def temporaries(folder):
    """The hidden temporary files of a save left in `folder`."""
    return sorted(n for n in os.listdir(folder) if n.startswith(".") and n.endswith(".tmp"))


def expect_no_temporaries(*folders):
    for folder in folders:
        expect_equal(temporaries(folder), [], f"temporary files left in {folder}")


def partial_name(path, number=1):
    path = pathlib.Path(path)
    suffix = "" if number == 1 else f" ({number})"
    return path.with_name(f"{path.stem} (неполная){suffix}{path.suffix}")


def expect_partial_beside(result, out, earlier=EARLIER_BYTES, number=1):
    """A failed run whose target existed: the target byte for byte as it was, the partial
    workbook under "NAME (неполная).xlsx" (numbered), both said on stderr. Returns its path."""
    _, _, err = result
    partial = partial_name(out, number)
    lines = first_lines(err)
    expect(f"Неполная сводка сохранена в файле «{partial}»." in lines,
           f"where the partial summary went is not said: {lines!r}")
    expect(f"Файл «{out}» уже существует и не изменён." in lines,
           f"the kept file is not named: {lines!r}")
    expect_equal(pathlib.Path(out).read_bytes(), earlier, "the earlier file after a failed run")
    expect(partial.is_file(), f"no partial workbook at {partial}")
    expect_no_temporaries(pathlib.Path(out).parent)
    return partial


def run_after_good_file(cli, workspace, hostile, message, kept, failing_path=None):
    """A good file, then the hostile one (bytes, or a path already made): the run fails with
    `message`; row 5 is whole, row 6 holds `kept`; the earlier file of the same name stays as
    it was and the partial workbook stands beside it. Returns the workbook."""
    good = workspace.write("01-good.txt", encode(SAMPLE))
    path = workspace.write("02-hostile.txt", hostile) if isinstance(hostile, bytes) else hostile
    out = workspace.out()
    result = cli.run("--output", out, good, path)
    expect_failed_run(result, message, failing_path or path)
    book = Book(expect_partial_beside(result, out))
    book.expect_row(5, SAMPLE_ROW)
    book.expect_row(6, kept)
    book.expect_unfinished(6, path)
    return book


def expect_no_leftovers(folder, expected_names):
    names = sorted(os.listdir(folder))
    expect_equal(names, sorted(expected_names), f"files in {folder} after the failed save")


def libreoffice_text(workspace, xlsx):
    """The sheet as LibreOffice reads it (rows of CSV text), or None without LibreOffice."""
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if soffice is None:
        print("note: LibreOffice not found, its check is left out")
        return None
    work = workspace.root / "libreoffice"
    profile = work / "profile"
    (profile / "user").mkdir(parents=True)
    command = [soffice, f"-env:UserInstallation={profile.as_uri()}", "--headless", "--invisible",
               "--norestore", "--nologo", "--nodefault", "--nolockcheck",
               "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", str(work),
               str(xlsx)]
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               env=dict(os.environ, HOME=str(work)), start_new_session=True)
    try:
        output, _ = process.communicate(timeout=180)
    except subprocess.TimeoutExpired:
        raise Failed("LibreOffice did not convert the workbook within 180 s")
    finally:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    converted = work / (pathlib.Path(xlsx).stem + ".csv")
    expect(process.returncode == 0 and converted.exists(),
           f"LibreOffice refused the workbook: {output.decode(errors='replace')}")
    with open(converted, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))


CASES = {}


def case(name):
    def register(function):
        CASES[name] = function
        return function
    return register


# ---- Hostile result files -------------------------------------------------------------

@case("empty_file")
def empty_file(cli, ws):
    run_after_good_file(cli, ws, b"", missing_marker_message("Тест1."), [])


@case("one_line_of_50_mb")
def one_line_of_50_mb(cli, ws):
    # Every marker is in it, but on line 1, which is never searched.
    piece = " ".join(SAMPLE).encode("cp1251")
    line = piece * (50 * 1024 * 1024 // len(piece) + 1)
    run_after_good_file(cli, ws, line[:50 * 1024 * 1024], missing_marker_message("Тест1."), [])


@case("binary_data")
def binary_data(cli, ws):
    noise = bytearray(random.Random(1251).randbytes(64 * 1024))
    for marker in MARKERS:  # make sure no section is found by chance
        expect(marker.encode("cp1251") not in noise, "the noise holds a marker; change the seed")
    good = ws.write("01-good.txt", encode(SAMPLE))
    noisy = ws.write("02-noise.txt", bytes(noise))
    out = ws.out()
    result = cli.run("--output", out, good, noisy)
    expect_failed_run(result, missing_marker_message("Тест1."), noisy)
    partial = expect_partial_beside(result, out)
    book = Book(partial)
    book.expect_row(5, SAMPLE_ROW)
    book.expect_unfinished(6)
    book.expect_no_formulas(range(5, 7))
    for column in range(1, 14):
        text = book.value(6, column)
        expect(not isinstance(text, str) or not any(ord(c) < 0x20 and c not in "\t\n"
                                                    for c in text),
               f"a control character reached cell (6, {column}): {text!r}")
    rows = libreoffice_text(ws, partial)
    if rows is not None:
        expect(rows[4][:2] == ["9Б", "Примерова"], f"LibreOffice row 5: {rows[4][:2]!r}")


@case("nul_bytes_in_text_lines")
def nul_bytes_in_text_lines(cli, ws):
    # NUL is text like any other: nothing after it may be lost on the way to the cell.
    lines = sample(line_4="пРИМ\0ЕРОВА", line_7="9\0Б", line_9="инфор\0матика",
                   line_39="Рекомендуемые направления: инфор\0матика, экономика,")
    good = ws.write("nul.txt", encode(lines))
    out = ws.out()
    code, _, err = cli.run("--output", out, good)
    expect_equal(code, 0, f"exit code (stderr: {err!r})")
    book = Book(out)
    for column, want in [(1, "9Б"), (2, "Примерова"), (5, "информатика"),
                         (13, "информатика, экономика,техника")]:
        got = book.value(5, column)
        expect(isinstance(got, str) and visible(got) == want,
               f"cell (5, {column}) lost text around the NUL: {got!r}")
    book.expect_footer(6)


@case("nul_byte_in_a_score")
def nul_byte_in_a_score(cli, ws):
    # The message quotes the score text; a NUL in it must not cut the message short.
    good = ws.write("01-good.txt", encode(SAMPLE))
    bad = ws.write("02-nul.txt", encode(sample(line_14="Шкала 1 - 1\0" "5(пояснение)")))
    out = ws.out()
    result = cli.run("--output", out, good, bad)
    code, _, err = result
    expect_equal(code, 1, "exit code")
    message = first_lines(err)[0] if err else ""
    expect(message.startswith("' 1") and message.endswith("5' is not a valid integer value."),
           f"the message is cut short or wrong: {message!r}")
    book = Book(expect_partial_beside(result, out))
    book.expect_row(6, SAMPLE_ROW[:5])
    book.expect_unfinished(6)


@case("cut_off_after_the_test7_marker")
def cut_off_after_the_test7_marker(cli, ws):
    # The four Test 7 lines lie beyond the end: empty, so their percentages do not convert.
    run_after_good_file(cli, ws, encode(SAMPLE[:29]), "'' is not a valid integer value.",
                        SAMPLE_ROW[:9])


@case("cut_off_inside_a_test8_line")
def cut_off_inside_a_test8_line(cli, ws):
    data = encode(SAMPLE[:35]) + "Самоуважение (7".encode("cp1251")
    run_after_good_file(cli, ws, data, missing_marker_message("направлени"),
                        SAMPLE_ROW[:10] + [None, None])


def missing_marker_case(marker):
    def check(cli, ws):
        run_after_good_file(cli, ws, encode(marker_missing(marker)),
                            missing_marker_message(marker),
                            SAMPLE_ROW[:COLUMNS_BEFORE_MARKER[marker]])
    return check


for index, marker in enumerate(MARKERS, start=1):
    CASES[f"missing_marker_{index}"] = missing_marker_case(marker)


NUMBER_CASES = [
    # name, changed lines, message, columns kept
    ("score_above_32_bits", {"line_14": "Шкала 1 - 2147483648(пояснение)"},
     "' 2147483648' is not a valid integer value.", 5),
    ("second_score_below_32_bits", {"line_16": "Шкала 2 - -2147483649(пояснение)"},
     "' -2147483649' is not a valid integer value.", 5),
    ("percentage_above_32_bits", {"line_19": "естественно-научный (4294967296%)"},
     "'4294967296' is not a valid integer value.", 6),
    ("nine_hex_digits", {"line_30": "Реалистический ($123456789%)"},
     "'$123456789' is not a valid integer value.", 9),
]


def number_case(changes, message, kept):
    def check(cli, ws):
        run_after_good_file(cli, ws, encode(sample(**changes)), message, SAMPLE_ROW[:kept])
    return check


for name, changes, message, kept in NUMBER_CASES:
    CASES[name] = number_case(changes, message, kept)


@case("numbers_at_the_32_bit_bounds")
def numbers_at_the_32_bit_bounds(cli, ws):
    # Low eight bits decide: -2147483648 is 0, 0x7FFFFFFF and $FFFFFFFF are 255 (the first wins).
    lines = sample(line_14="Шкала 1 - 2147483647(пояснение)",
                   line_19="естественно-научный (-2147483648%)",
                   line_20="социально-гуманитарный (0x7FFFFFFF%)",
                   line_21="физико-математический ($FFFFFFFF%)")
    path = ws.write("bounds.txt", encode(lines))
    out = ws.out()
    code, _, err = cli.run("--output", out, path)
    expect_equal(code, 0, f"exit code (stderr: {err!r})")
    book = Book(out)
    book.expect_row(5, SAMPLE_ROW)
    book.expect_footer(6)


# ---- Names that are no result file ---------------------------------------------------

@case("a_folder_selected")
def a_folder_selected(cli, ws):
    folder = ws.root / "папка.txt"
    folder.mkdir()
    run_after_good_file(cli, ws, folder, "I/O error 21.", [])


@case("a_fifo_selected")
def a_fifo_selected(cli, ws):
    fifo = ws.root / "канал.txt"
    os.mkfifo(fifo)  # nobody ever writes into it: opening it must not wait
    good = ws.write("01-good.txt", encode(SAMPLE))
    out = ws.out()
    result = cli.run("--output", out, good, fifo, timeout=30)
    expect_failed_run(result, "I/O error 6.", fifo)
    book = Book(expect_partial_beside(result, out))
    book.expect_row(5, SAMPLE_ROW)
    book.expect_unfinished(5)


@case("a_dangling_link_selected")
def a_dangling_link_selected(cli, ws):
    link = ws.root / "ссылка.txt"
    link.symlink_to(ws.root / "нет такого файла.txt")
    run_after_good_file(cli, ws, link, "File not found.", [])


@case("a_symbolic_link_loop_selected")
def a_symbolic_link_loop_selected(cli, ws):
    (ws.root / "петля.txt").symlink_to(ws.root / "петля2.txt")
    (ws.root / "петля2.txt").symlink_to(ws.root / "петля.txt")
    run_after_good_file(cli, ws, ws.root / "петля.txt", "I/O error 40.", [])


@case("a_device_selected")
def a_device_selected(cli, ws):
    # A file without end: refused at once, never read for ever.
    run_after_good_file(cli, ws, pathlib.Path("/dev/zero"), "I/O error 6.", [])


@case("a_folder_of_odd_entries")
def a_folder_of_odd_entries(cli, ws):
    # Only the plain file is a result file; the rest is passed over, and nothing blocks.
    folder = ws.root / "class"
    folder.mkdir()
    (folder / "good.txt").write_bytes(encode(SAMPLE))
    (folder / "folder.txt").mkdir()
    os.mkfifo(folder / "fifo.txt")
    (folder / "dangling.txt").symlink_to(folder / "gone.txt")
    out = ws.out()
    code, _, err = cli.run("--output", out, "--folder", folder, timeout=30)
    expect_equal(code, 0, f"exit code (stderr: {err!r})")
    book = Book(out)
    book.expect_row(5, SAMPLE_ROW)
    book.expect_footer(6)


@case("a_file_removed_after_listing")
def a_file_removed_after_listing(cli, ws):
    run_after_good_file(cli, ws, ws.root / "удалён.txt", "File not found.", [])


@case("its_folder_removed_after_listing")
def its_folder_removed_after_listing(cli, ws):
    run_after_good_file(cli, ws, ws.root / "удалённая папка" / "ученик.txt",
                        "Invalid filename.", [])


@case("access_denied")
def access_denied(cli, ws):
    user = unprivileged(ws, cli)
    locked = ws.write("02-locked.txt", encode(SAMPLE))
    locked.chmod(0)
    good = ws.write("01-good.txt", encode(SAMPLE))
    outdir = ws.root / "out"
    outdir.mkdir()
    outdir.chmod(0o777)
    out = outdir / "out.xlsx"
    result = cli.run("--output", out, good, locked, user=user)
    expect_failed_run(result, "File access denied.", locked)
    book = Book(out)
    book.expect_row(5, SAMPLE_ROW)
    book.expect_unfinished(5)


@case("odd_file_names")
def odd_file_names(cli, ws):
    # Blanks, "#", "%", Cyrillic letters and bytes that are not UTF-8 open like any name.
    names = {"пробел # 100% %s %n.txt": "Пробелова",
             b"\xcf\xf0\xe8\xec\xe5\xf0 \xff.txt": "Байтова"}
    folder = ws.root / "class"
    folder.mkdir()
    paths = []
    for name, surname in names.items():
        raw = os.fsencode(folder) + b"/" + (name if isinstance(name, bytes) else name.encode())
        with open(raw, "wb") as f:
            f.write(encode(sample(line_4=surname)))
        paths.append(raw)
    for arguments in ([*paths], ["--folder", folder]):
        out = ws.out(earlier=None)
        code, _, err = cli.run("--output", out, *arguments)
        expect_equal(code, 0, f"exit code with {arguments!r} (stderr: {err!r})")
        book = Book(out)
        expect_equal(sorted([book.value(5, 2), book.value(6, 2)]), sorted(names.values()),
                     f"surnames read with {arguments!r}")
        book.expect_footer(7)


# ---- Texts that must stay text ---------------------------------------------------------

def title_of_255(pieces):
    title = "".join(pieces)
    return (title * (255 // len(title) + 1))[:255]


@case("heading_with_a_brace")
def heading_with_a_brace(cli, ws):
    title = title_of_255(["Итоги/../9Б ", "\x01\x07\x1b\t", "{отчёт} "])
    path = ws.write("pupil.txt", encode(SAMPLE))
    out = ws.out()
    code, _, err = cli.run("--title", title, "--output", out, path)
    expect_equal(code, 0, f"exit code (stderr: {err!r})")
    book = Book(out)
    expect_equal(book.value(2, 4), None, "D2 with a brace in the title")
    font = book.sheet.cell(2, 4).font
    expect(font.sz == 14 and font.b, f"D2 is not formatted: size {font.sz}, bold {font.b}")
    book.expect_row(5, SAMPLE_ROW)


@case("heading_of_path_and_control_characters")
def heading_of_path_and_control_characters(cli, ws):
    title = title_of_255(["=../../etc/passwd ", "\x01\x02\x1b\x7f\t", "+СУММ(A1)/.. "])
    path = ws.write("pupil.txt", encode(SAMPLE))
    out = ws.out()
    code, _, err = cli.run("--title", title, "--output", out, path)
    expect_equal(code, 0, f"exit code (stderr: {err!r})")
    book = Book(out)
    d2 = book.sheet.cell(2, 4)
    expect_equal(d2.data_type, "s", "D2's kind")
    expect_equal(visible(d2.value), visible(title), "D2's text")
    expect_equal(sorted(os.listdir(ws.root)), ["out.xlsx", "pupil.txt"], "files after the run")


@case("heading_too_long")
def heading_too_long(cli, ws):
    path = ws.write("pupil.txt", encode(SAMPLE))
    out = ws.out(earlier=None)
    code, _, err = cli.run("--title", "Я" * 256, "--output", out, path)
    expect_equal(code, 2, f"exit code (stderr: {err!r})")
    expect(not out.exists(), "a workbook was written after a usage error")


@case("formula_like_lines")
def formula_like_lines(cli, ws):
    lines = sample(line_4="+иванова", line_5="-Анна", line_6="@сергеевна", line_7="=1+2",
                   line_9='=HYPERLINK("http://example.invalid","x")',
                   line_31="=Социальный (35%)",
                   line_39="Рекомендуемые направления: =СУММ(A1:A2)+1.")
    path = ws.write("formulas.txt", encode(lines))
    out = ws.out()
    code, _, err = cli.run("--output", out, path)
    expect_equal(code, 0, f"exit code (stderr: {err!r})")
    book = Book(out)
    expected = {1: "=1+2", 2: "+иванова", 3: "-анна", 4: "@сергеевна",
                5: '=HYPERLINK("http://example.invalid","x")', 10: "=", 13: "=СУММ(A1:A2)+1"}
    for column, text in expected.items():
        cell = book.sheet.cell(5, column)
        expect_equal((cell.value, cell.data_type), (text, "s"), f"cell (5, {column})")
    book.expect_no_formulas([5])
    book.expect_footer(6)


@case("lines_longer_than_a_cell")
def lines_longer_than_a_cell(cli, ws):
    lines = sample(line_4="Ж" * 40000, line_9="ж" * 40000)
    path = ws.write("long.txt", encode(lines))
    out = ws.out()
    code, _, err = cli.run("--output", out, path)
    expect_equal(code, 0, f"exit code (stderr: {err!r})")
    book = Book(out)
    surname = "Ж" + "ж" * 32765 + "…"
    field = "ж" * 32766 + "…"
    expect_equal(book.value(5, 2), surname, "the shortened surname")
    expect_equal(book.value(5, 5), field, "the shortened desired field")
    book.expect_footer(6)
    rows = libreoffice_text(ws, out)
    if rows is not None:
        expect(rows[4][1] == surname and rows[4][4] == field,
               f"LibreOffice reads other texts: {len(rows[4][1])}, {len(rows[4][4])} characters")


# ---- Saving faults ---------------------------------------------------------------------

def expect_save_failure(result, out, reason):
    """Exit 1 and one message, naming the path and the reason."""
    code, _, err = result
    expect_equal(code, 1, f"exit code (stderr: {err!r})")
    expect_equal(first_lines(err), [f"Не удалось сохранить сводку в файл «{out}»: {reason}."],
                 "the message")


@case("output_folder_missing")
def output_folder_missing(cli, ws):
    path = ws.write("pupil.txt", encode(SAMPLE))
    out = ws.root / "нет такой папки" / "out.xlsx"
    expect_save_failure(cli.run("--output", out, path), out, "папка не найдена")
    expect_no_leftovers(ws.root, ["pupil.txt"])


@case("output_is_a_folder")
def output_is_a_folder(cli, ws):
    path = ws.write("pupil.txt", encode(SAMPLE))
    out = ws.root / "сводка.xlsx"
    out.mkdir()
    expect_save_failure(cli.run("--output", out, path), out, "по этому пути находится папка")
    expect_no_leftovers(ws.root, ["pupil.txt", "сводка.xlsx"])
    expect_no_leftovers(out, [])


@case("output_folder_read_only")
def output_folder_read_only(cli, ws):
    user = unprivileged(ws, cli)
    path = ws.write("pupil.txt", encode(SAMPLE))
    outdir = ws.root / "только чтение"
    outdir.mkdir()
    out = outdir / "out.xlsx"
    out.write_bytes(EARLIER_BYTES)
    outdir.chmod(0o555)
    expect_save_failure(cli.run("--output", out, path, user=user), out,
                        "нет прав на запись в папку")
    expect_equal(out.read_bytes(), EARLIER_BYTES, "the earlier file")
    expect_no_leftovers(outdir, ["out.xlsx"])


@case("disk_full")
def disk_full(cli, ws):
    if os.getuid() != 0:
        raise Skipped("a full disk needs a tmpfs, and mounting one needs root")
    if subprocess.run(["unshare", "-m", "--propagation", "private", "true"],
                      capture_output=True).returncode != 0:
        raise Skipped("no private mount namespace here")
    report = ws.root / "report.json"
    inputs = [ws.write(f"pupil{i}.txt", encode(SAMPLE)) for i in range(20)]
    process = subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable,
                              __file__, "--inside-full-disk", str(cli.path), str(report),
                              *map(str, inputs)], capture_output=True, timeout=RUN_TIMEOUT)
    if process.returncode == SKIPPED:
        raise Skipped(process.stdout.decode().strip())
    expect(process.returncode == 0 and report.exists(),
           f"the full-disk run broke: {process.stdout!r} {process.stderr!r}")
    seen = json.loads(report.read_text())
    out = seen["out"]
    expect_save_failure((seen["code"], "", seen["stderr"]), out, "на диске нет места")
    expect_equal(seen["earlier_unchanged"], True, "the earlier file after the failed save")
    expect_equal(sorted(seen["names"]), ["filler", "out.xlsx"], "files left on the full disk")


def inside_full_disk(cli, report, inputs):
    """Runs in a private mount namespace: a tiny tmpfs, filled up, receives the workbook."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="verdaxo-full-"))
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", str(folder)],
                      capture_output=True).returncode != 0:
        print("a tmpfs cannot be mounted here")
        return SKIPPED
    try:
        out = folder / "out.xlsx"
        out.write_bytes(EARLIER_BYTES)
        try:
            with open(folder / "filler", "wb", buffering=0) as filler:
                while True:
                    filler.write(b"\0" * 1024)
        except OSError:
            pass  # full
        code, _, err = Cli(cli).run("--output", out, *inputs)
        report.write_text(json.dumps({
            "out": str(out), "code": code, "stderr": err,
            "earlier_unchanged": out.read_bytes() == EARLIER_BYTES,
            "names": os.listdir(folder)}))
        return 0
    finally:
        subprocess.run(["umount", str(folder)])
        folder.rmdir()


# ---- The hand-off: what a run leaves on disk ---------------------------------------------

def expect_lines(err, expected, what="the messages"):
    expect_equal(first_lines(err), expected, what)


def good_summary(cli, ws, out, *extra):
    """A complete summary at `out`, made by a successful run; returns its bytes."""
    code, _, err = cli.run("--output", out, *extra, ws.write("pupil.txt", encode(SAMPLE)))
    expect_equal(code, 0, f"exit code of the good run (stderr: {err!r})")
    return pathlib.Path(out).read_bytes()


def failing_arguments(ws):
    """A good file and a misspelt one: the run fails with "File not found."."""
    good = ws.write("01-good.txt", encode(SAMPLE))
    return [good, ws.root / "02-misspelt.txt"]


def failed_run_lines(ws, saved, kept=None):
    lines = ["File not found.", f"Файл с ошибкой: {ws.root / '02-misspelt.txt'}",
             f"Неполная сводка сохранена в файле «{saved}»."]
    if kept is not None:
        lines.append(f"Файл «{kept}» уже существует и не изменён.")
    return lines


@case("failed_run_keeps_the_good_summary")
def failed_run_keeps_the_good_summary(cli, ws):
    # The misspelt file of the second run must not cost the good summary of the first;
    # each further failure gets a partial workbook of its own.
    out = ws.root / "good.xlsx"
    before = good_summary(cli, ws, out)
    first_partial = None
    for number in (1, 2):
        code, _, err = cli.run("--output", out, *failing_arguments(ws))
        expect_equal(code, 1, f"exit code of failed run {number}")
        partial = partial_name(out, number)
        expect_lines(err, failed_run_lines(ws, partial, kept=out))
        expect_equal(out.read_bytes(), before, "the good summary after a failed run")
        book = Book(partial)
        book.expect_row(5, SAMPLE_ROW)
        book.expect_unfinished(5)
        if first_partial is None:
            first_partial = partial.read_bytes()
    expect_equal(partial_name(out).read_bytes(), first_partial, "the first partial workbook")
    expect_no_temporaries(ws.root)


@case("failed_run_to_a_free_name")
def failed_run_to_a_free_name(cli, ws):
    out = ws.root / "new.xlsx"
    code, _, err = cli.run("--output", out, *failing_arguments(ws))
    expect_equal(code, 1, "exit code")
    expect_lines(err, failed_run_lines(ws, out))
    Book(out).expect_unfinished(5)
    expect_no_temporaries(ws.root)


@case("successful_run_replaces_the_target")
def successful_run_replaces_the_target(cli, ws):
    out = ws.out()
    code, _, err = cli.run("--output", out, ws.write("pupil.txt", encode(SAMPLE)))
    expect_equal((code, err), (0, ""), "exit code and messages")
    Book(out).expect_footer(6)
    expect_equal(sorted(os.listdir(ws.root)), ["out.xlsx", "pupil.txt"], "files after the run")


def mode_of(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


@case("symbolic_link_is_followed")
def symbolic_link_is_followed(cli, ws):
    # The file the link points to is replaced in its own folder; the link stays a link;
    # the file keeps its mode 0600.
    real = ws.root / "real"
    real.mkdir()
    target = real / "summary.xlsx"
    target.write_bytes(EARLIER_BYTES)
    target.chmod(0o600)
    link = ws.root / "link.xlsx"
    link.symlink_to("real/summary.xlsx")
    code, _, err = cli.run("--output", link, ws.write("pupil.txt", encode(SAMPLE)), umask=0o022)
    expect_equal((code, err), (0, ""), "exit code and messages")
    expect(link.is_symlink() and os.readlink(link) == "real/summary.xlsx",
           "the link was replaced or changed")
    Book(target).expect_footer(6)
    expect_equal(mode_of(target), 0o600, "the mode of the replaced file")
    expect_equal(sorted(os.listdir(real)), ["summary.xlsx"], "files beside the real file")
    expect_no_temporaries(ws.root)


@case("symbolic_link_after_a_failed_run")
def symbolic_link_after_a_failed_run(cli, ws):
    real = ws.root / "real"
    real.mkdir()
    target = real / "summary.xlsx"
    target.write_bytes(EARLIER_BYTES)
    target.chmod(0o600)
    link = ws.root / "link.xlsx"
    link.symlink_to(target)
    code, _, err = cli.run("--output", link, *failing_arguments(ws))
    expect_equal(code, 1, "exit code")
    partial = partial_name(target)
    expect_lines(err, failed_run_lines(ws, partial, kept=link))
    expect_equal(target.read_bytes(), EARLIER_BYTES, "the file the link points to")
    expect(link.is_symlink() and os.readlink(link) == str(target), "the link was changed")
    expect_equal(mode_of(partial), 0o600, "the partial workbook's mode (as the file it spares)")
    Book(partial).expect_unfinished(5)
    expect_no_temporaries(ws.root, real)


@case("dangling_link_gets_its_file")
def dangling_link_gets_its_file(cli, ws):
    real = ws.root / "real"
    real.mkdir()
    link = ws.root / "link.xlsx"
    link.symlink_to("real/new.xlsx")
    code, _, err = cli.run("--output", link, ws.write("pupil.txt", encode(SAMPLE)))
    expect_equal((code, err), (0, ""), "exit code and messages")
    expect(link.is_symlink(), "the link was replaced")
    Book(real / "new.xlsx").expect_footer(6)
    expect_no_temporaries(ws.root, real)


@case("existing_file_keeps_its_mode")
def existing_file_keeps_its_mode(cli, ws):
    for mode in (0o600, 0o640, 0o444):
        out = ws.out(f"mode-{mode:o}.xlsx")
        out.chmod(mode)
        code, _, err = cli.run("--output", out, ws.write("pupil.txt", encode(SAMPLE)), umask=0o022)
        expect_equal((code, err), (0, ""), f"exit code and messages for mode {mode:o}")
        expect_equal(mode_of(out), mode, "the mode after the file was replaced")
        Book(out).expect_footer(6)
    expect_no_temporaries(ws.root)


@case("new_file_gets_the_mode_under_the_umask")
def new_file_gets_the_mode_under_the_umask(cli, ws):
    for umask, mode in ((0o022, 0o644), (0o027, 0o640), (0o077, 0o600)):
        out = ws.root / f"umask-{umask:03o}.xlsx"
        code, _, err = cli.run("--output", out, ws.write("pupil.txt", encode(SAMPLE)), umask=umask)
        expect_equal((code, err), (0, ""), "exit code and messages")
        expect_equal(mode_of(out), mode, f"the mode of a new file under umask {umask:03o}")


@case("owner_and_group_kept_when_run_as_root")
def owner_and_group_kept_when_run_as_root(cli, ws):
    if os.getuid() != 0:
        raise Skipped("giving a file another owner needs root")
    try:
        nobody = pwd.getpwnam("nobody")
    except KeyError:
        raise Skipped("there is no user nobody")
    out = ws.out()
    os.chown(out, nobody.pw_uid, nobody.pw_gid)
    out.chmod(0o640)
    code, _, err = cli.run("--output", out, ws.write("pupil.txt", encode(SAMPLE)))
    expect_equal((code, err), (0, ""), "exit code and messages")
    status = os.stat(out)
    expect_equal((status.st_uid, status.st_gid, mode_of(out)),
                 (nobody.pw_uid, nobody.pw_gid, 0o640), "owner, group and mode")
    Book(out).expect_footer(6)


def make_socket(path):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(str(path))
    return server


NOT_A_FILE = [
    # name, makes the target (and anything to keep alive), its kind in the message, a check
    ("device", lambda ws: (pathlib.Path("/dev/null"), None), "устройство", stat.S_ISCHR),
    ("fifo", lambda ws: (ws.fifo("канал.xlsx"), None), "канал", stat.S_ISFIFO),
    ("socket", lambda ws: (ws.root / "сокет.xlsx", make_socket(ws.root / "сокет.xlsx")),
     "сокет", stat.S_ISSOCK),
    ("dev_stdout_on_a_pipe", lambda ws: (pathlib.Path("/dev/stdout"), None), "канал", None),
]


def not_a_file_case(make, kind, still):
    def check(cli, ws):
        # Refused before any work: no file is read (the misspelt one would fail), nothing
        # is written, the target is what it was; nothing blocks on the FIFO.
        target, keep = make(ws)
        try:
            code, out, err = cli.run("--output", target, *failing_arguments(ws), timeout=30)
        finally:
            if keep is not None:
                keep.close()
        expect_equal(code, 1, f"exit code (stderr: {err!r})")
        expect_lines(err, [f"Не удалось сохранить сводку в файл «{target}»: по этому пути "
                           f"находится {kind}, а не файл."])
        expect_equal(out, "", "standard output")
        if still is not None:
            expect(still(os.lstat(target).st_mode), f"{target} is no longer what it was")
        expect_equal(sorted(os.listdir(ws.root)), sorted(
            ["01-good.txt"] + ([target.name] if target.parent == ws.root else [])),
            "files after the refusal")
    return check


for name, make, kind, still in NOT_A_FILE:
    CASES[f"output_is_not_a_file_{name}"] = not_a_file_case(make, kind, still)


@case("standard_output_into_a_pipe")
def standard_output_into_a_pipe(cli, ws):
    pupil = ws.write("pupil.txt", encode(SAMPLE))
    code, out, err = cli.run("--output", "-", pupil, cwd=ws.root, text=False)
    expect_equal((code, err), (0, ""), "exit code and messages")
    book = Book(io.BytesIO(out))
    book.expect_row(5, SAMPLE_ROW)
    book.expect_footer(6)
    # A failed run: the partial workbook goes down the pipe, and that is said.
    code, out, err = cli.run("--output=-", *failing_arguments(ws), cwd=ws.root, text=False)
    expect_equal(code, 1, "exit code of the failed run")
    expect_lines(err, failed_run_lines(ws, "")[:2] +
                 ["Неполная сводка выведена в стандартный вывод."])
    Book(io.BytesIO(out)).expect_unfinished(5)
    expect_equal(sorted(os.listdir(ws.root)), ["01-good.txt", "pupil.txt"],
                 "files after writing to standard output")


@case("standard_output_on_a_terminal_is_refused")
def standard_output_on_a_terminal_is_refused(cli, ws):
    controller, terminal = pty.openpty()
    try:
        code, _, err = cli.run("--output", "-", ws.write("pupil.txt", encode(SAMPLE)),
                               stdout=terminal)
        os.set_blocking(controller, False)
        try:
            shown = os.read(controller, 4096)
        except (BlockingIOError, OSError):
            shown = b""
    finally:
        os.close(terminal)
        os.close(controller)
    expect_equal(code, 2, f"exit code (stderr: {err!r})")
    expect_lines(err, ["Книга .xlsx не выводится на терминал: перенаправьте "
                       "стандартный вывод в файл или в канал"])
    expect_equal(shown, b"", "what reached the terminal")
    expect_equal(sorted(os.listdir(ws.root)), ["pupil.txt"], "files after the refusal")


INTERRUPTS = [("sigint", signal.SIGINT, 130), ("sigterm", signal.SIGTERM, 143),
              ("sighup", signal.SIGHUP, 129)]
LONG_RUN_FILES = 32000  # rows enough for a second of work, within the sheet's 32762


def run_until_saving(command, ws, action, what, cwd=None):
    """Starts a long run, does `action` to it once its temporary file is there, and
    waits for its end: the process and its standard error."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True, cwd=cwd)
    try:
        deadline = time.monotonic() + 30
        while not temporaries(ws.root) and process.poll() is None:
            expect(time.monotonic() < deadline, "no temporary file appeared")
            time.sleep(0.002)
        expect(process.poll() is None, f"the run ended before {what}")
        action(process)
        _, err = process.communicate(timeout=RUN_TIMEOUT)
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
    return process, err


def interrupt_case(signal_number, status):
    def check(cli, ws):
        # A long run (one result file under many names), interrupted once its temporary
        # file is there: the earlier summary stays, and nothing is left behind.
        folder = ws.root / "class"
        folder.mkdir()
        pupil = ws.write("pupil.txt", encode(SAMPLE))
        for i in range(LONG_RUN_FILES):
            os.link(pupil, folder / f"{i:05}.txt")
        out = ws.out()
        process, err = run_until_saving(
            cli.command(["--output", out, "--folder", folder]), ws,
            lambda process: process.send_signal(signal_number), "it could be interrupted")
        name = signal.Signals(signal_number).name
        expect_equal(process.returncode, status, "exit status")
        expect_equal(first_lines(err.decode("utf-8", "replace"))[-1:],
                     [f"Работа прервана ({name}): незаконченная сводка не "
                      f"сохранена, прежние файлы не изменены."], "the last message")
        expect_equal(out.read_bytes(), EARLIER_BYTES, "the earlier summary")
        expect_equal(sorted(os.listdir(ws.root)), ["class", "out.xlsx", "pupil.txt"],
                     "files after the interrupt")
    return check


for name, signal_number, status in INTERRUPTS:
    CASES[f"interrupted_by_{name}"] = interrupt_case(signal_number, status)


@case("failed_run_never_replaces_a_file_that_turns_up")
def failed_run_never_replaces_a_file_that_turns_up(cli, ws):
    # No file at the target when the run starts; another program puts one there while the
    # run goes on; the run then fails at its last file: the newcomer stays as it was.
    folder = ws.root / "c"
    folder.mkdir()
    pupil = ws.write("pupil.txt", encode(SAMPLE))
    names = []
    for i in range(LONG_RUN_FILES):
        os.link(pupil, folder / f"{i:05}.txt")
        names.append(f"c/{i:05}.txt")
    out = ws.root / "out.xlsx"
    process, err = run_until_saving(
        cli.command(["--output", "out.xlsx", *names, "c/missing.txt"]), ws,
        lambda process: out.write_bytes(EARLIER_BYTES), "the file could turn up", cwd=ws.root)
    err = err.decode("utf-8", "replace")
    expect_equal(process.returncode, 1, f"exit code (stderr: {err!r})")
    expect_equal(first_lines(err), ["File not found.", "Файл с ошибкой: ./c/missing.txt",
                                    "Неполная сводка сохранена в файле «out (неполная).xlsx».",
                                    "Файл «out.xlsx» уже существует и не изменён."],
                 "the messages")
    expect_equal(out.read_bytes(), EARLIER_BYTES, "the file that turned up during the run")
    expect_unfinished_long(ws.root / "out (неполная).xlsx", 5 + LONG_RUN_FILES - 1)
    expect_no_temporaries(ws.root)


def main(argv):
    if argv[1:2] == ["--list"]:
        print("\n".join(CASES))
        return 0
    if argv[1:2] == ["--inside-full-disk"]:
        return inside_full_disk(argv[2], pathlib.Path(argv[3]), argv[4:])
    if len(argv) != 3 or argv[2] not in CASES:
        print(__doc__)
        return 2
    workspace = Workspace()
    try:
        CASES[argv[2]](Cli(argv[1]), workspace)
    except Skipped as reason:
        print(f"skipped: {reason}")
        return SKIPPED
    except Failed as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        workspace.cleanup()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
