"""The pupils' cards a workbook should hold, computed here on their own from the
summary's cells as openpyxl reads them, and a check of every cell of the sheet
"Карточки" against them: values and the results of formulas, whether cached by us or
computed by LibreOffice. Also checks that what repeats the summary is a formula on
the summary's cell, that one data bar covers the bars' column of every card, and
that a page break stands before every card but the first.

A card from its first row r, in columns A to E:
  r     the heading (the summary's D2)
  r+1   surname, first name, patronymic, class
  r+3   "Желаемая область:" and the desired field; r+4 whether it is recommended
  r+6   the three codes, each with the legend's word ("— Холерический") or none
  r+10  the header of the percentages; r+11 to r+14 caption, the pupil's value, the
        class's average, the run's average, the bar's value
  r+16  "Рекомендуемые области:", then a field a row
A blank row parts the cards."""

import math
import re
import zipfile

import openpyxl

import expected_statistics as statistics

CARDS = "Карточки"
SUMMARY = statistics.SUMMARY
DIV0 = statistics.DIV0
HEADER = ["", "Ученик", "Среднее по классу", "Среднее по всем"]
BOUND = re.compile(r"^Карточки — первые (\d+) учеников$")


def class_key(value):
    if statistics.is_number(value):
        return ("n", float(value))
    if isinstance(value, str):
        return ("s", value.lower())
    return ("e",)


def average(values):
    numbers = [v for v in values if statistics.is_number(v)]
    return sum(numbers) / len(numbers) if numbers else DIV0


def expected_cards(heading, rows, most=None):
    """(row, column) -> value of every non-empty cell; the first row of every card."""
    cells, firsts = {}, []
    cards = rows if most is None else rows[:most]
    row = 1
    if len(cards) < len(rows):
        cells[(1, 1)] = f"Карточки — первые {len(cards)} учеников"
        row = 3
    by_class = {}
    for r in rows:
        by_class.setdefault(class_key(r[0]), []).append(r)
    for r in cards:
        firsts.append(row)
        put = lambda at, value: value is not None and value != "" and cells.__setitem__(at, value)
        put((row, 1), heading)
        for i, column in enumerate([2, 3, 4, 1]):
            put((row + 1, 1 + i), r[column - 1])
        cells[(row + 3, 1)] = "Желаемая область:"
        put((row + 3, 2), r[4])
        cells[(row + 4, 1)] = "Среди рекомендованных:"
        desired = statistics.shown(r[4]).strip(statistics.BLANKS).lower()
        among = bool(desired) and desired in [f.lower() for f in statistics.fields_of(r[12])]
        cells[(row + 4, 2)] = "да" if among else "нет"
        for i, (title, column, codes) in enumerate(statistics.GROUPS):
            cells[(row + 6 + i, 1)] = title + ":"
            put((row + 6 + i, 2), r[column - 1])
            code = r[column - 1]
            for known, meaning in codes:
                if isinstance(code, str) and code.lower() == known.lower():
                    cells[(row + 6 + i, 3)] = "— " + meaning
        for column, title in enumerate(HEADER, 1):
            put((row + 10, column), title)
        members = by_class[class_key(r[0])]
        for i, (column, title) in enumerate(statistics.AVERAGED):
            at = row + 11 + i
            cells[(at, 1)] = title
            put((at, 2), r[column - 1])
            cells[(at, 3)] = average(m[column - 1] for m in members)
            cells[(at, 4)] = average(m[column - 1] for m in rows)
            if statistics.is_number(r[column - 1]):
                cells[(at, 5)] = r[column - 1]
        cells[(row + 16, 1)] = "Рекомендуемые области:"
        fields = statistics.fields_of(r[12])
        for i, field in enumerate(fields):
            cells[(row + 17 + i, 1)] = typed(field)
        row += 17 + len(fields) + 1
    return cells, firsts


def typed(text):
    """A text as typed input leaves it: digits become a number."""
    if re.fullmatch(r" *[+-]?[0-9]+([.,][0-9]+)? *", text):
        number = float(text.strip().replace(",", "."))
        return int(number) if number.is_integer() else number
    return text


def mirrored(summary_row, summary_column):
    ref = f"'{SUMMARY}'!${openpyxl.utils.get_column_letter(summary_column)}${summary_row}"
    return f'=IF(ISBLANK({ref}),"",{ref})'


def resaved_text(value, result=False):
    """A text as compared in LibreOffice's copy of a file: that copy writes the
    summary's texts plain but a formula's text `result` escaped, its control
    characters as escapes of its own, and reads a cached text result without its outer
    blanks."""
    if not isinstance(value, str):
        return value
    if result:
        value = re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)
    return "".join(c for c in value if c >= " ").strip(" ")


def live_text(value):
    """A text as compared in a live document: its formulas give a text's tab as U+0001."""
    return resaved_text(value) if isinstance(value, str) else value


def cell_faults(name, want, got, resaved=False, live=False):
    if resaved or live:
        want = {
at: resaved_text(v) for at, v in want.items()}
        got = {
at: resaved_text(v, result=resaved) for at, v in got.items()}
    return [f"{name}: {CARDS} {at}: {got.get(at)!r}, want {want.get(at)!r}"
            for at in sorted(set(want) | set(got)) if not statistics.same(got.get(at), want.get(at))]


def check(path, check_formulas=True, most=None):
    """Faults of the cards sheet of the workbook at `path`: one we wrote, or with
    check_formulas off LibreOffice's copy of one (only its cells, see resaved_text)."""
    name = path.name
    values_book = openpyxl.load_workbook(path, data_only=True)
    if values_book.sheetnames != [SUMMARY, statistics.STATISTICS, CARDS]:
        return [f"{name}: sheets {values_book.sheetnames}"]
    rows = statistics.summary_rows(values_book)
    heading = values_book[SUMMARY]["D2"].value
    sheet = values_book[CARDS]
    got = {(c.row, c.column): c.value for line in sheet.iter_rows() for c in line
           if c.value is not None and c.value != ""}
    bound = BOUND.match(str(got.get((1, 1), "")))
    if most is None and bound:
        most = int(bound.group(1))
    want, firsts = expected_cards(heading, rows, most)
    faults = cell_faults(name, want, got, resaved=not check_formulas)

    if check_formulas:
        formulas = openpyxl.load_workbook(path)[CARDS]
        for pupil, first in enumerate(firsts):
            summary_row = statistics.FIRST_DATA_ROW + pupil
            expected = {
    (first, 1)
        : '=IF(ISBLANK(\'Сводка\'!$D$2),"",\'Сводка\'!$D$2)',
          (first + 3, 2)
        : mirrored(summary_row, 5)}
            for i, column in enumerate([2, 3, 4, 1]):
                expected[(first + 1, 1 + i)] = mirrored(summary_row, column)
            for i, (_, column, _) in enumerate(statistics.GROUPS):
                expected[(first + 6 + i, 2)] = mirrored(summary_row, column)
            averages_row = statistics.FIRST_DATA_ROW + len(rows) + 2
            for i, (column, _) in enumerate(statistics.AVERAGED):
                letter = openpyxl.utils.get_column_letter(column)
                expected[(first + 11 + i, 2)] = mirrored(summary_row, column)
                expected[(first + 11 + i, 4)] = f"='{SUMMARY}'!${letter}${averages_row}"
                class_average = formulas.cell(first + 11 + i, 3).value
                if not (isinstance(class_average, str) and re.fullmatch(
                        rf"='{statistics.STATISTICS}'!\${'CDEF'[i]}\$\d+", class_average)):
                    faults.append(f"{name}: {CARDS} {(first + 11 + i, 3)}: {class_average!r}, "
                                  "want a class's average on the statistics sheet")
            for at, formula in expected.items():
                if formulas.cell(*at).value != formula:
                    faults.append(f"{name}: {CARDS} {at}: formula {formulas.cell(*at).value!r}, "
                                  f"want {formula!r}")
        faults += layout_faults(path, firsts, max(want, default=(1, 1))[0])
    return faults


def layout_faults(path, firsts, last_row):
    """The file's own page breaks, data bar and page, read from its XML."""
    faults = []
    name = path.name
    with zipfile.ZipFile(path) as archive:
        xml = archive.read("xl/worksheets/sheet3.xml").decode()
    breaks = [int(b) for b in re.findall(r'<brk id="(\d+)"', xml)]
#A break's id is the last row above it.
    if breaks != [first - 1 for first in firsts[1:]]:
        faults.append(f"{name}: page breaks after rows {breaks}, want "
                      f"{[first - 1 for first in firsts[1:]]}")
    bars = re.findall(r'<conditionalFormatting sqref="([^"]+)">\s*<cfRule type="dataBar"', xml)
    want_bars = [f"E{firsts[0]}:E{last_row}"] if firsts else []
    if bars != want_bars:
        faults.append(f"{name}: data bars over {bars}, want {want_bars}")
    if firsts and not re.search(r'<cfvo type="num" val="0"/>\s*<cfvo type="num" val="100"/>', xml):
        faults.append(f"{name}: the data bar does not run from 0 to 100")
    if firsts and 'showValue="0"' not in xml:
        faults.append(f"{name}: the data bar shows its value")
    setup = re.search(r"<pageSetup[^>]*>", xml)
    if not setup or 'orientation="portrait"' not in setup.group(0) or \
            'fitToHeight="0"' not in setup.group(0):
        faults.append(f"{name}: page setup {setup.group(0) if setup else None!r}, "
                      "want portrait, fitted to the width")
    return faults
