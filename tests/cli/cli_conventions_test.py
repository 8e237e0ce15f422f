# SPDX-License-Identifier: MIT
"""verdaxo-cli as command-line tools behave: --version and -V, the short options, the
program's name before every error line of its own, the warning for a heading that is
not written, and the locale's charset for the heading coming in and the messages going
out (CP1251 and KOI8-R against UTF-8), with file names left as bytes. One CTest test
per case.

    cli_conventions_test.py --list
    cli_conventions_test.py CLI EXAMPLES VERSION CASE

Exit status: 0 passed, 1 failed."""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import openpyxl

PREFIX = b"verdaxo-cli: "
TIMEOUT = 120
BRACE_WARNING = "предупреждение: название содержит «{», поэтому в сводку не записано"
FOOTER_TITLE = "Средние значения:"


class Failed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failed(message)


def expect_equal(actual, expected, what):
    expect(actual == expected, f"{what}: {actual!r}, expected {expected!r}")


class Context:
    def __init__(self, cli, examples, version, work):
        self.cli, self.examples, self.version, self.work = cli, examples, version, work

    def run(self, *arguments, locale="C.UTF-8"):
        """Runs the CLI under `locale`; arguments are str (encoded in the locale's charset)
        or bytes (given as they are). Returns (exit code, stdout bytes, stderr bytes)."""
        charset = {"ru_RU.CP1251": "cp1251", "ru_RU.KOI8-R": "koi8-r"}.get(locale, "utf-8")
        argv = [self.cli] + [a if isinstance(a, bytes) else str(a).encode(charset)
                             for a in arguments]
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
        env["LC_ALL"] = locale
        done = subprocess.run(argv, env=env, capture_output=True, timeout=TIMEOUT,
                              cwd=self.work)
        return done.returncode, done.stdout, done.stderr

    def out(self, name="summary.xlsx"):
        path = self.work / name
        if path.exists():
            path.unlink()
        return path


def sheet(path):
    return openpyxl.load_workbook(path).worksheets[0]


def example_count(context):
    return sum(1 for p in pathlib.Path(context.examples).iterdir()
               if p.is_file() and p.suffix.lower() == ".txt" and not p.name.startswith("."))


def expect_complete(path, context, title):
    ws = sheet(path)
    expect_equal(ws["D2"].value, title, "the heading in D2")
    next_row = 5 + example_count(context)
    expect_equal(ws.cell(next_row + 2, 1).value, FOOTER_TITLE, "the averages row")


def our_lines(err):
    """stderr's lines, each of which must start with the program's name; without it."""
    lines = err.splitlines()
    expect(lines, "nothing on stderr")
    for line in lines:
        expect(line.startswith(PREFIX), f"a line without the program's name: {line!r}")
    return [line[len(PREFIX):] for line in lines]


CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


@case
def version_long_and_short(context):
    outputs = []
    for option in ("--version", "-V"):
        code, out, err = context.run(option)
        expect_equal(code, 0, f"exit code of {option}")
        expect_equal(err, b"", f"stderr of {option}")
        lines = out.decode().splitlines()
        expect_equal(lines[0], f"verdaxo-cli {context.version}", f"first line of {option}")
        expect(any("MIT" in line for line in lines[1:]), f"no licence line: {lines!r}")
        outputs.append(out)
    expect_equal(outputs[1], outputs[0], "-V against --version")


@case
def help_short(context):
    long_form, short_form = context.run("--help"), context.run("-h")
    expect_equal(short_form, long_form, "-h against --help")
    code, out, _ = short_form
    expect_equal(code, 0, "exit code")
    for option in ("-t, --title", "-o, --output", "-f, --folder", "-h, --help", "-V, --version"):
        expect(option.encode() in out, f"{option} missing from the usage")


@case
def short_forms_build_the_summary(context):
    for name, arguments in {
        "separate": ["-t", "Итоги", "-o", context.out("a.xlsx"), "-f", context.examples],
        "attached": ["-tИтоги", f"-o{context.out('b.xlsx')}", f"-f{context.examples}"],
    }.items():
        code, out, err = context.run(*arguments)
        expect_equal((code, out, err), (0, b"", b""), f"{name}: exit code, stdout, stderr")
    expect_complete(context.work / "a.xlsx", context, "Итоги")
    expect_complete(context.work / "b.xlsx", context, "Итоги")


@case
def usage_error_is_prefixed(context):
    code, _, err = context.run("--bogus", "-o", context.out(), "a.txt")
    expect_equal(code, 2, "exit code")
    lines = err.decode().splitlines()
    expect_equal(lines[0], "verdaxo-cli: Неизвестный параметр: --bogus", "the reason")
    expect_equal(lines[-1], "Подробнее: verdaxo-cli --help", "the short usage after it")


@case
def run_messages_are_prefixed_and_unchanged(context):
    missing = context.work / "нет.txt"
    good = sorted(pathlib.Path(context.examples).glob("*.txt"))[0]
    out = context.out()
    code, _, err = context.run("-o", out, good, missing)
    expect_equal(code, 1, "exit code")
    expect_equal(our_lines(err), [b"File not found.",
                                  "Файл с ошибкой: ".encode() + os.fsencode(missing),
                                  f"Неполная сводка сохранена в файле «{out}».".encode()],
                 "the lines after the program's name")

    code, _, err = context.run("-o", context.out(), "-f", context.work / "нет")
    expect_equal(code, 1, "exit code for a missing folder")
    expect_equal(our_lines(err),
                 [f"Не удалось прочитать папку «{context.work / 'нет'}»: Invalid filename."
                  .encode()], "the folder's message")


@case
def heading_with_a_brace_warns_and_succeeds(context):
    out = context.out()
    code, stdout, err = context.run("-t", "9А {черновик}", "-o", out, "-f", context.examples)
    expect_equal(code, 0, "exit code")
    expect_equal(stdout, b"", "stdout")
    expect_equal(our_lines(err), [BRACE_WARNING.encode()], "the one warning line")
    expect_complete(out, context, None)


def round_trip(context, locale, charset):
    # Title in: the heading typed in the locale's charset lands in D2 as the same text.
    out = context.out()
    title = "Итоги 9А, ёлка № 5" if charset == "cp1251" else "Итоги 9А, ёлка"
    code, _, err = context.run("-t", title, "-o", out, "-f", context.examples, locale=locale)
    expect_equal((code, err), (0, b""), "exit code and stderr")
    expect_complete(out, context, title)

    # Messages out: the same text as under UTF-8, in the locale's charset. Guillemets,
    # which KOI8-R lacks, are transliterated by the C library.
    def message(*arguments, locale):
        return context.run(*arguments, locale=locale)[2]

    loop = context.work / "loop"
    if not loop.is_symlink():
        loop.symlink_to("loop")
    for name, arguments in {
        "warning": ["-t", "{", "-o", context.out(), "-f", context.examples],
        "usage error": ["--заголовок", "x"],
        "strerror text": ["-o", loop / "out.xlsx", "-f", context.examples],
    }.items():
        expected = message(*arguments, locale="ru_RU.UTF-8").decode()
        expect("\uFFFD" not in expected, f"{name}: malformed under UTF-8: {expected!r}")
        if charset == "koi8-r":
            expected = expected.replace("«", "<<").replace("»", ">>")
        got = message(*arguments, locale=locale)
        expect_equal(got, expected.encode(charset), f"{name} under {locale}")

    # A file name is the file system's bytes in any locale, in the messages too.
    name = "Пётр.txt".encode()  # UTF-8 bytes, no CP1251 or KOI8-R text
    code, _, err = context.run("-o", context.out(), name, locale=locale)
    expect_equal(code, 1, "exit code for a missing file")
    expect_equal(err.splitlines()[1],
                 PREFIX + "Файл с ошибкой: ".encode(charset) + b"./" + name, "the file's line")
    output = os.fsencode(context.work) + "/нет/Пётр.xlsx".encode()
    code, _, err = context.run("-o", output, "-f", context.examples, locale=locale)
    expect_equal(code, 1, "exit code for a missing output folder")
    opening, closing = ("«", "»") if charset == "cp1251" else ("<<", ">>")
    expect_equal(err, PREFIX + f"Не удалось сохранить сводку в файл {opening}".encode(charset)
                 + output + f"{closing}: папка не найдена.\n".encode(charset), "the save's line")


@case
def cp1251_locale_round_trip(context):
    round_trip(context, "ru_RU.CP1251", "cp1251")


@case
def koi8r_locale_round_trip(context):
    round_trip(context, "ru_RU.KOI8-R", "koi8-r")


def main(argv):
    if argv[1:2] == ["--list"]:
        print("\n".join(CASES))
        return 0
    if len(argv) != 5 or argv[4] not in CASES:
        print(__doc__)
        return 2
    cli, examples, version, name = argv[1:]
    available = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    for needed in ("ru_RU.utf8", "ru_RU.cp1251", "ru_RU.koi8r"):
        if needed not in available:
            print(f"FAILED: the locale {needed} is not generated (scripts/install-deps.sh)")
            return 1
    work = pathlib.Path(tempfile.mkdtemp(prefix="verdaxo-cli-conventions-"))
    try:
        CASES[name](Context(os.path.abspath(cli), os.path.abspath(examples), version, work))
    except Failed as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
