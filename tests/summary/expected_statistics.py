"""The statistics sheet a workbook should hold, computed here on its own from the
summary's data cells as openpyxl reads them, and a check of every cell of the sheet
"Статистика" against it: values and the results of formulas, whether cached by us
or computed by LibreOffice. Also checks that every count and average is a formula
whose only texts are the summary's sheet name and "" (no text of a result file acts
as a criterion), and that the charts are there.

Cells compare as an office compares them: a number never equals a text, texts with
letter case ignored."""

import math
import re
import zipfile

import openpyxl

SUMMARY = "Сводка"
STATISTICS = "Статистика"
FIRST_DATA_ROW = 5
CHART_ROWS = 15
DIV0 = "#DIV/0!"
GROUPS = [  # (title, column, [(code, meaning)])
    ("Темперамент", 6, [("Х", "Холерический"), ("Ф", "Флегматический"),
                        ("С", "Сангвинический"), ("М", "Меланхолический"),
                        ("А", "Амбивертный")]),
    ("Тип личности", 7, [("е-н", "естественно-научный"), ("с-г", "социально-гуманитарный"),
                         ("ф-м", "физико-математический")]),
    ("Соц. направленность", 10, [("Р", "Реалистический"), ("С", "Социальный"),
                                 ("П", "Предприимчивый"), ("А", "Артистический")]),
]
AVERAGED = [(8, "Аналитичность,%"), (9, "Креативность,%"), (11, "Самоуважение,%"),
            (12, "Самоконтроль,%")]
BLANKS = " \t\u00a0"


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def shown(value):
    """A cell as a text: its text, or its number as a Russian office shows it."""
    if value is None:
        return ""
    if is_number(value):
        return (str(int(value)) if float(value).is_integer() else repr(float(value))
                ).replace(".", ",")
    return value


def class_order(label):
    """How a person sorts classes, by the text each shows: run by run, a run of digits
    by its number and before a run of anything else, letters with letter case ignored
    and "ё" right after "е", blanks only parting runs; no class at all comes last."""
    if label is None:
        return (1,)
    runs = re.findall(r"[0-9]+|[^0-9 \t\u00a0]+", shown(label).lower())
    return (0, [(0, int(run)) if run[0] in "0123456789" else
                (1, [2 * ord("е") + 1 if c == "ё" else 2 * ord(c) for c in run])
                for run in runs])


def fields_of(value):
    pieces, seen = [], set()
    for piece in shown(value).split(","):
        piece = piece.strip(BLANKS)
        if piece and piece.lower() not in seen:
            seen.add(piece.lower())
            pieces.append(piece)
    return pieces


def summary_rows(book):
    sheet = book[SUMMARY]
    row = FIRST_DATA_ROW
    while sheet.cell(row + 2, 1).value != "Средние значения:":
        row += 1
    return [[sheet.cell(r, c).value for c in range(1, 14)] for r in range(FIRST_DATA_ROW, row)]


def expected_sheet(rows):
    """(row, column) -> value of every non-empty cell, and the number of charts."""
    n = len(rows)
    cells = {(1, 1): STATISTICS, (3, 1): "Учащихся:", (3, 2): n}
    share = (lambda count: count / n) if n else (lambda count: 0)
    row, charts = 5, 0

    for index, (title, column, codes) in enumerate(GROUPS):
        cells[(row, 1)] = title
        if index == 0 and n:  # its chart below the title, then an empty row
            charts += 1
            row += CHART_ROWS + 1
        cells.update({(row + 1, 1): "Код", (row + 1, 2): "Расшифровка",
                      (row + 1, 3): "Учащихся", (row + 1, 4): "Доля"})
        row += 2
        values = [r[column - 1] for r in rows]
        known = 0
        for code, meaning in codes:
            count = sum(1 for v in values if isinstance(v, str) and v.lower() == code.lower())
            known += count
            cells.update({(row, 1): code, (row, 2): meaning, (row, 3): count,
                          (row, 4): share(count)})
            row += 1
        other = sum(1 for v in values if v is not None) - known
        cells.update({(row, 2): "другое", (row, 3): other, (row, 4): share(other)})
        row += 2

    matched = 0
    for r in rows:
        desired = shown(r[4]).strip(BLANKS).lower()
        if desired and desired in [f.lower() for f in fields_of(r[12])]:
            matched += 1
    cells.update({(row, 1): "Желаемая область", (row + 1, 3): "Учащихся",
                  (row + 1, 4): "Доля", (row + 2, 1): "Желаемая область среди рекомендованных",
                  (row + 2, 3): matched, (row + 2, 4): share(matched)})
    row += 4

    cells[(row, 1)] = "По классам"
    classes = {}
    for r in rows:
        value = r[0]
        key = (("n", float(value)) if is_number(value) else
               ("s", value.lower()) if isinstance(value, str) else ("e",))
        classes.setdefault(key, []).append(r)
    if classes:
        charts += 1
        row += CHART_ROWS + 1
    cells.update({(row + 1, 1): "Класс", (row + 1, 2): "Учащихся"})
    for i, (_, name) in enumerate(AVERAGED):
        cells[(row + 1, 3 + i)] = name
    row += 2
    # sorted() is stable: classes that compare equal keep the order of their first pupil.
    for members in sorted(classes.values(), key=lambda members: class_order(members[0][0])):
        first = members[0][0]
        cells[(row, 1)] = "класс не указан" if first is None else first
        cells[(row, 2)] = len(members)
        for i, (column, _) in enumerate(AVERAGED):
            numbers = [m[column - 1] for m in members if is_number(m[column - 1])]
            cells[(row, 3 + i)] = sum(numbers) / len(numbers) if numbers else DIV0
        row += 1
    row += 1

    counts, first_seen = {}, {}
    for r in rows:
        for field in fields_of(r[12]):
            counts[field.lower()] = counts.get(field.lower(), 0) + 1
            first_seen.setdefault(field.lower(), field)
    cells[(row, 1)] = "Рекомендуемые области"
    if counts:
        charts += 1
        row += CHART_ROWS + 1
    cells.update({(row + 1, 1): "Область", (row + 1, 2): "Учащихся", (row + 1, 3): "Доля"})
    row += 2
    for key in sorted(counts, key=lambda k: -counts[k]):  # stable: first seen first
        cells.update({(row, 1): first_seen[key], (row, 2): counts[key],
                      (row, 3): share(counts[key])})
        row += 1
    return cells, charts


def cell_faults(name, rows, got):
    """Where the sheet's cells `got` ((row, column) -> value or a formula's result, the
    empty ones left out) differ from the statistics of the summary's data rows `rows`
    (13 values each: None, a number or a text), whoever read them."""
    want, _ = expected_sheet(rows)
    return [f"{name}: Статистика {at}: {got.get(at)!r}, want {want.get(at)!r}"
            for at in sorted(set(want) | set(got)) if not same(got.get(at), want.get(at))]


def same(got, want):
    if is_number(want) and is_number(got):
        return math.isclose(got, want, rel_tol=1e-9, abs_tol=1e-12)
    return got == want and type(got) is type(want) or (
        isinstance(want, str) and got == want)


# The only texts a formula may hold: the summary's quoted name and "".
ALLOWED_TEXTS = re.compile(r"'" + SUMMARY + r"'!|\"\"")
CRITERIA_FUNCTIONS = re.compile(r"COUNTIF|SUMIF|AVERAGEIF|MATCH|SEARCH|FIND|LOOKUP|INDIRECT")


def check(path, check_formulas=True):
    faults = []
    name = path.name if hasattr(path, "name") else str(path)
    values_book = openpyxl.load_workbook(path, data_only=True)
    if values_book.sheetnames != [SUMMARY, STATISTICS]:
        return [f"{name}: sheets {values_book.sheetnames}"]
    if values_book.active.title != SUMMARY:
        faults.append(f"{name}: the active sheet is {values_book.active.title}")
    rows = summary_rows(values_book)
    want, charts = expected_sheet(rows)
    got_sheet = values_book[STATISTICS]
    got = {(c.row, c.column): c.value for line in got_sheet.iter_rows() for c in line
           if c.value is not None}
    faults += cell_faults(name, rows, got)

    if check_formulas:
        formulas = openpyxl.load_workbook(path)[STATISTICS]
        for (r, c), value in want.items():
            formula = formulas.cell(r, c).value
            numeric_result = is_number(value) or value == DIV0
            if not numeric_result or c == 1:
                continue  # a label: typed text (openpyxl takes "=..." texts for formulas)
            if not isinstance(formula, str) or not formula.startswith("="):
                # Counts from split texts are values; so is everything without pupils.
                if rows and not _is_value_cell(want, r, c):
                    faults.append(f"{name}: Статистика {(r, c)} holds no formula")
                continue
            rest = ALLOWED_TEXTS.sub("", formula)
            if '"' in rest or "'" in rest:
                faults.append(f"{name}: Статистика {(r, c)}: a text in {formula!r}")
            if CRITERIA_FUNCTIONS.search(formula):
                faults.append(f"{name}: Статистика {(r, c)}: a criterion in {formula!r}")

    with zipfile.ZipFile(path) as archive:
        written = [archive.read(n).decode() for n in archive.namelist()
                   if re.match(r"xl/charts/chart\d+\.xml$", n)]
        drawings = [archive.read(n).decode() for n in archive.namelist()
                    if re.match(r"xl/drawings/drawing\d+\.xml$", n)]
    if len(written) != charts:
        faults.append(f"{name}: {len(written)} charts, want {charts}")
    # Each chart from column A, where a window of any width shows it.
    for drawing in drawings:
        for column, offset in re.findall(
                r"<xdr:from><xdr:col>(\d+)</xdr:col><xdr:colOff>(\d+)</xdr:colOff>", drawing):
            if (int(column), int(offset)) != (0, 0):
                faults.append(f"{name}: a chart starts in column {int(column) + 1}, want A")
    for xml in written:
        title = "".join(re.findall(r"<a:t>([^<]*)</a:t>", xml.split("</c:title>")[0]))
        step = re.search(r'<c:valAx>.*?<c:majorUnit val="([^"]+)"/>.*?</c:valAx>', xml, re.DOTALL)
        got = float(step.group(1)) if step else None
        want_step = count_step(rows) if title == FIELDS_CHART else None
        if got != want_step:
            faults.append(f"{name}: the chart {title!r} steps by {got}, want {want_step}")
    return faults


FIELDS_CHART = "Самые рекомендуемые области"


def count_step(rows):
    """The whole step of the fields chart's pupil axis: 1, else the smallest of 2, 5 and
    10 times a power of ten that keeps its marks to ten at most."""
    counts = {}
    for r in rows:
        for field in fields_of(r[12]):
            counts[field.lower()] = counts.get(field.lower(), 0) + 1
    largest = max(counts.values(), default=1)
    step = 1
    while -(-largest // step) > 10:
        digits = str(step)
        step = step * 5 // 2 if digits[0] == "2" else step * 2
    return float(step)


def _is_value_cell(want, row, column):
    """The counts split out of texts: the desired field's and the fields' counts."""
    label = want.get((row, 1))
    if label == "Желаемая область среди рекомендованных" and column == 3:
        return True
    # A field's row: below the fields' header, its count in column 2.
    header = [r for (r, c), v in want.items() if c == 1 and v == "Область"]
    return bool(header) and row > header[0] and column == 2
