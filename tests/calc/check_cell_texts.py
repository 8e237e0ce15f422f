"""Checks texts typed into cells by both targets against the cell rules, computed
here on their own: the .xlsx file read with openpyxl and by the office, the live
document through UNO.
    check_cell_texts.py TEXTS.json XLSX PIPE TITLE COLUMNS
TEXTS.json holds {"seed": N, "texts": [...]}; text i sits in row i // COLUMNS + 1,
column i % COLUMNS + 1 of the first sheet of both."""

import bisect
import json
import math
import os
import re
import subprocess
import sys

LIMIT = 32767  # UTF-16 units in one cell
ELLIPSIS = 0x2026
REPLACEMENT = 0xFFFD
NUMBER = re.compile(r" *([+-]?)([0-9]+)(?:[.,]([0-9]+))? *")
# A literal escape as the file writes it escaped: readers decode "_xHHHH_", and
# LibreOffice also one to three digits.
LITERAL_ESCAPE = re.compile(r"_x[0-9A-Fa-f]{1,4}_")
# What a reader of the format decodes.
ESCAPE = re.compile(r"_x[0-9A-Fa-f]{4}_")


def units(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def from_units(codes):
    return b"".join(code.to_bytes(2, "little") for code in codes).decode("utf-16-le",
                                                                         "surrogatepass")


def high(code):
    return 0xD800 <= code <= 0xDBFF


def low(code):
    return 0xDC00 <= code <= 0xDFFF


def number(text):
    """The number a text reads as (blanks, a sign, digits, one "," or "." and
    digits), of which only the first 15 significant digits count (later ones are
    taken as zeros), or None: beyond a double it stays text; below the smallest normal
    double it is zero; minus zero is zero."""
    match = NUMBER.fullmatch(text)
    if match is None:
        return None
    sign, whole, fraction = match.groups()
    fraction = fraction or ""
    kept, significant = [], 0
    for digit in whole + fraction:
        if significant or digit != "0":
            significant += 1
        kept.append("0" if significant > 15 else digit)
    kept = "".join(kept)
    value = float(f"{sign}{kept[:len(whole)]}.{kept[len(whole):] or '0'}")
    if math.isinf(value):
        return None
    if abs(value) < sys.float_info.min:
        return 0.0
    return value + 0.0


HEX = frozenset(map(ord, "0123456789ABCDEFabcdef"))


def escape_ends(codes):
    """Where each literal escape of a text ends (they may overlap)."""
    ends = []
    for at in range(len(codes) - 3):
        if codes[at] != 0x5F or codes[at + 1] != 0x78:
            continue
        digits = 0
        while digits < 4 and at + 2 + digits < len(codes) and codes[at + 2 + digits] in HEX:
            digits += 1
        end = at + 2 + digits
        if digits and end < len(codes) and codes[end] == 0x5F:
            ends.append(end + 1)
    return ends


def fitted(codes):
    """What fits a cell, counting a literal escape's "_" as the 7 units the file
    stores: the whole text, or the longest leading part that fits with an ellipsis
    after it, no pair cut in two."""
    ends = escape_ends(codes)

    def stored(length):  # of the first `length` units
        return length + 6 * bisect.bisect_right(ends, length)

    if stored(len(codes)) <= LIMIT:
        return codes
    low_end, high_end = 0, len(codes)  # stored(low_end) + 1 <= LIMIT < stored(high_end) + 1
    while high_end - low_end > 1:
        middle = (low_end + high_end) // 2
        if stored(middle) + 1 <= LIMIT:
            low_end = middle
        else:
            high_end = middle
    keep = low_end
    if keep > 0 and high(codes[keep - 1]) and low(codes[keep]):
        keep -= 1
    return codes[:keep] + [ELLIPSIS]


def readable(codes):
    """Control characters but tab and line feed, U+FFFE, U+FFFF and unpaired
    surrogates become U+FFFD; pairs stay."""
    safe = []
    i = 0
    while i < len(codes):
        code = codes[i]
        if high(code) and i + 1 < len(codes) and low(codes[i + 1]):
            safe += codes[i:i + 2]
            i += 2
            continue
        if (code < 0x20 and code not in (0x09, 0x0A)) or code in (0xFFFE, 0xFFFF) \
                or high(code) or low(code):
            code = REPLACEMENT
        safe.append(code)
        i += 1
    return safe


def escaped(text, length):
    """The file's form of a cell text: the "_" of each literal escape written as
    "_x005F_", for as long as the text stays within the cell's limit."""
    room = max(LIMIT - length, 0)
    out = []
    for at, character in enumerate(text):
        # Escapes may overlap ("_x0041_x0042_"): the reader sees either one.
        if LITERAL_ESCAPE.match(text, at) and room >= 6:
            out.append("_x005F_")
            room -= 6
        else:
            out.append(character)
    return "".join(out)


def decoded(text):
    """What a reader of the format shows for a stored text."""
    return ESCAPE.sub(lambda match: chr(int(match.group(0)[2:6], 16)), text)


def expected(text):
    """(live, file): what each target's cell must hold, as (type, content)."""
    if text == "":
        return ("EMPTY", None), ("EMPTY", None)
    value = number(text)
    if value is not None:
        return ("VALUE", value), ("VALUE", value)
    safe = readable(fitted(units(text)))
    shown = from_units(safe)
    return ("TEXT", shown), ("TEXT", decoded(escaped(shown, len(safe))))


def file_cells(path, rows, columns):
    import openpyxl
    sheet = openpyxl.load_workbook(path).worksheets[0]
    cells = []
    for row in sheet.iter_rows(min_row=1, max_row=rows, min_col=1, max_col=columns):
        line = []
        for cell in row:
            if cell.value is None:
                line.append(("EMPTY", None))
            elif cell.data_type == "n":
                line.append(("VALUE", float(cell.value)))
            elif cell.data_type == "s":
                # openpyxl leaves inline strings as stored: the escapes are ours to decode.
                line.append(("TEXT", decoded(cell.value)))
            else:
                line.append((f"openpyxl type {cell.data_type}", cell.value))
        cells.append(line)
    return cells


def office_cells(pipe, title, xlsx, rows, columns):
    """Through UNO, at once: the cells of the live document with this title, and
    those of the file as the office opens it (a second reader of the file)."""
    last = f"{chr(ord('A') + columns - 1)}{rows}"
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_document.py")
    reads = [subprocess.Popen([sys.executable, script, verb, pipe, source, f"A1:{last}"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
             for verb, source in (("cells", title), ("file-cells", xlsx))]
    results = []
    for read, source in zip(reads, (title, xlsx)):
        out, err = read.communicate()
        if read.returncode != 0:
            raise SystemExit(f"reading {source} in the office failed: {out}{err}")
        results.append([[(cell["type"], {"VALUE": cell.get("value"),
                                         "TEXT": cell.get("string"),
                                         "FORMULA": cell.get("formula")}.get(cell["type"]))
                          for cell in row] for row in json.loads(out)])
    return results


def shown(cell):
    kind, content = cell
    if isinstance(content, str):
        content = content if len(content) <= 60 else f"{content[:40]}…({len(content)} chars)"
        return f"{kind} {ascii(content)}"
    return f"{kind} {content!r}"


def difference(got, want):
    """Where two texts part, for the long ones a fault cannot show whole."""
    if not (isinstance(got[1], str) and isinstance(want[1], str)):
        return ""
    at = next((i for i, (a, b) in enumerate(zip(got[1], want[1])) if a != b),
              min(len(got[1]), len(want[1])))
    return f" (from character {at}: {ascii(got[1][at:at + 12])} for {ascii(want[1][at:at + 12])})"


def main():
    texts_path, xlsx, pipe, title, columns = sys.argv[1:6]
    columns = int(columns)
    with open(texts_path, encoding="ascii") as source:
        data = json.load(source)
    texts = data["texts"]
    rows = (len(texts) + columns - 1) // columns
    in_file = file_cells(xlsx, rows, columns)
    in_live, in_office = office_cells(pipe, title, xlsx, rows, columns)
    faults = []
    for index, text in enumerate(texts):
        row, column = divmod(index, columns)
        want_live, want_file = expected(text)
        got_live, got_file = in_live[row][column], in_file[row][column]
        got_office = in_office[row][column]
        where = f"text {index} ({ascii(text[:40])}, {len(text)} chars) R{row + 1}C{column + 1}"
        if want_live != want_file:
            faults.append(f"{where}: the file has no room for the escapes of {shown(want_live)}")
        if got_live != want_live:
            faults.append(f"{where}: live {shown(got_live)}, expected {shown(want_live)}"
                          + difference(got_live, want_live))
        if got_file != want_file:
            faults.append(f"{where}: file {shown(got_file)}, expected {shown(want_file)}"
                          + difference(got_file, want_file))
        if got_office != want_file:
            faults.append(f"{where}: file in the office {shown(got_office)}, "
                          f"expected {shown(want_file)}" + difference(got_office, want_file))
    for fault in faults[:40]:
        print(fault)
    print(f"seed {data['seed']}: {len(texts)} texts, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
