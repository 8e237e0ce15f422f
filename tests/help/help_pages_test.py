#!/usr/bin/env python3
"""The help pages as each system gets them:

    help_pages_test.py SOURCE-HELP BUILT-HELP

Both systems have every page of the sources, with no mark of a system left. The Windows
pages speak of Windows alone: drives as letters, Excel, cmd, Windows' error numbers; no
LibreOffice, no Linux paths, shell commands or signals. The Linux pages keep what is
Linux's. The common pages (the files' format, the columns, the statistics) are one text.
"""
import pathlib
import re
import sys

source = pathlib.Path(sys.argv[1])
built = pathlib.Path(sys.argv[2])
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def page(system, name):
    return (built / system / name).read_text(encoding="utf-8")


names = sorted(p.name for p in source.iterdir() if p.suffix in (".htm", ".css"))
for system in ("linux", "windows"):
    have = sorted(p.name for p in (built / system).iterdir())
    check(have == names, f"{system}: pages {have}, not {names}")
    for name in names:
        marks = re.findall(r"<!--/?(?:linux|windows)-->", page(system, name))
        check(not marks, f"{system}/{name}: marks left: {marks}")

# What a Windows user must not meet, page by page.
LINUX_ONLY = ["LibreOffice", "/media", "gzip", "mkdir -p", "umask", "SIGINT", "SIGTERM",
              "xdg-open", "--calc", "--connect", "символическая ссылка", "for dir in",
              "<samp>I/O error 5</samp>", "<samp>I/O error 6</samp>",
              "<samp>I/O error 21</samp></td><td>вместо файла оказалась папка"]
# Where the Windows pages say what Windows users need.
WINDOWS_NEEDS = {
    "index.htm": ["новую книгу Excel"],
    "window.htm": ["<code>c: [system]</code>", "Скрытые и системные папки"],
    "summary.htm": ["<h2 id=\"excel\">Сводка в Excel</h2>", "C:\\Users\\имя\\Documents"],
    "messages.htm": ["<samp>I/O error 32</samp>", "<samp>I/O error 336</samp>",
                     "Работа прервана (Ctrl+C)", "Проводнике"],
    "cli.htm": ["for /d %d in", "«Verdaxo (командная строка)»", "в Windows не действуют"],
}
for name in names:
    text = page("windows", name)
    for word in LINUX_ONLY:
        # "--calc"/"--connect" are named once, as refused.
        if word in ("--calc", "--connect") and "в Windows не действуют" in text:
            text_without_refusal = text.replace(
                "указан <code>--calc</code> либо\n<code>--connect</code>", "")
            check(word not in text_without_refusal, f"windows/{name}: {word!r}")
            continue
        check(word not in text, f"windows/{name}: {word!r}")
for name, words in WINDOWS_NEEDS.items():
    for word in words:
        check(word in page("windows", name), f"windows/{name}: no {word!r}")

# The Linux pages keep Linux's own.
LINUX_KEEPS = {
    "window.htm": ["<code>/media</code>"],
    "summary.htm": ["<h2 id=\"calc\">Сводка в LibreOffice Calc</h2>"],
    "messages.htm": ["<samp>I/O error 5</samp>", "<samp>I/O error 21</samp>", "(SIGINT)"],
    "cli.htm": ["gzip", "mkdir -p Сводки", "<code>--calc</code>"],
}
for name, words in LINUX_KEEPS.items():
    for word in words:
        check(word in page("linux", name), f"linux/{name}: no {word!r}")
    for word in ("for /d %d in", "Проводнике", "<samp>I/O error 336</samp>"):
        check(word not in page("linux", name), f"linux/{name}: {word!r}")

# Pages without a system's block are the same text for both.
for name in ("files.htm", "columns.htm", "statistics.htm", "style.css"):
    check(page("linux", name) == page("windows", name) ==
          (source / name).read_text(encoding="utf-8"), f"{name} differs between the systems")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
