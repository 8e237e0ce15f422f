"""What the sample workbooks of write_sample_workbooks hold, and a check of a
workbook file against it with openpyxl.

A workbook is checked as read back directly (our own file) or after LibreOffice
has opened and saved it again; the few ways the two may differ are parameters."""

import math
import re

import openpyxl
from openpyxl.utils import get_column_letter

TITLES = ["Класс", "Фамилия", "Имя", "Отчество", "Жел. область", "Темперамент",
          "Тип личности", "Аналитичность,%", "Креативность,%", "Соц. направленность",
          "Самоуважение,%", "Самоконтроль,%", "Рек. области"]

LEGEND = [  # (offset below nextRow, column, text, bold)
    (4, 1, "Принятые сокращения:", True),
    (5, 1, "Темперамент:", True),
    (6, 2, "Х", False), (6, 3, "Холерический", False),
    (7, 2, "Ф", False), (7, 3, "Флегматический", False),
    (8, 2, "С", False), (8, 3, "Сангвинический", False),
    (9, 2, "М", False), (9, 3, "Меланхолический", False),
    (10, 2, "А", False), (10, 3, "Амбивертный", False),
    (11, 1, "Тип личности:", True),
    (12, 2, "е-н", False), (12, 3, "естественно-научный", False),
    (13, 2, "с-г", False), (13, 3, "социально-гуманитарный", False),
    (14, 2, "ф-м", False), (14, 3, "физико-математический", False),
    (15, 1, "Соц. направленность:", True),
    (16, 2, "Р", False), (16, 3, "Реалистический", False),
    (17, 2, "С", False), (17, 3, "Социальный", False),
    (18, 2, "П", False), (18, 3, "Предприимчивый", False),
    (19, 2, "А", False), (19, 3, "Артистический", False),
]

DIV0 = "#DIV/0!"


def pupil(i):
    """Row i as the cells hold it: numbers for digit texts, texts otherwise."""
    return ["9А", f"Фамилия{i}", "Имя", "Отчество", "Медицина", "Х", "е-н",
            10 * (i + 1), 7.5 if i % 2 == 0 else 12.5, "Р",
            "н/д" if i == 0 else 50, 7 if i % 2 == 0 else "1e3", "Биология, химия"]


HOSTILE = ["=HYPERLINK(\"x\")", "@x", "+1+2", "-A1",
           "a\ufffdb\ufffdc\td\ne\ufffd\ufffdf",   # control characters replaced
           "ж" * 32766 + "…",                      # shortened to the cell limit
           "_x0041_", "   ", None, "Ёё", -3, "1.2.3", "😀\ufffdё"]

# name -> (title in D2 or None, data rows, averages of H, I, K, L)
WORKBOOKS = {
    "none": (None, [], [DIV0, DIV0, DIV0, DIV0]),
    "one": ("Итоги 9А класса", [pupil(0)], [10, 7.5, DIV0, 7]),
    "ten": (" Итоги  параллели ", [pupil(i) for i in range(10)], [55, 10, 50, 7]),
    "hostile": (None, [HOSTILE], [DIV0, DIV0, -3, DIV0]),
}

WIDTH = 15.7109375  # 15 digits of the default font, as the format stores it


def unescape(text):
    """Decodes the _xHHHH_ escapes of the format, as office programs show texts."""
    if not isinstance(text, str):
        return text
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


class Checker:
    def __init__(self, path):
        self.path = path
        self.faults = []

    def expect(self, condition, what):
        if not condition:
            self.faults.append(f"{self.path}: {what}")


def column_width(sheet, column):
    """The width the column is shown with: its own, else the sheet's default."""
    letter = get_column_letter(column)
    for dimension in sheet.column_dimensions.values():
        if dimension.min and dimension.max and dimension.min <= column <= dimension.max:
            return dimension.width
    if letter in sheet.column_dimensions and sheet.column_dimensions[letter].width:
        return sheet.column_dimensions[letter].width
    return sheet.sheet_format.defaultColWidth


def check(path, name, error_types=("e", "s"), escaped_texts=True, check_formulas=True):
    """Returns the faults found in the workbook at path, which should be `name`.
    escaped_texts: the file's texts use the format's _xHHHH_ escapes, as ours do
    (LibreOffice writes texts as it holds them, unescaped)."""
    title, rows, averages = WORKBOOKS[name]
    n = 5 + len(rows)
    c = Checker(path)
    values = openpyxl.load_workbook(path, data_only=True).worksheets[0]
    formulas = openpyxl.load_workbook(path).worksheets[0] if check_formulas else None

    expected = {}  # (row, column) -> (value, bold, size)
    expected[(2, 4)] = (title, True, 14)
    for column, text in enumerate(TITLES, 1):
        expected[(4, column)] = (text, True, None)
    for offset, row in enumerate(rows):
        for column, value in enumerate(row, 1):
            expected[(5 + offset, column)] = (value, False, None)
    expected[(n + 2, 1)] = ("Средние значения:", False, None)
    for column, average in zip((8, 9, 11, 12), averages):
        expected[(n + 2, column)] = (average, False, None)
    for offset, column, text, bold in LEGEND:
        expected[(n + offset, column)] = (text, bold, None)

    for row in values.iter_rows(min_row=1, max_row=max(values.max_row, n + 19),
                                max_col=max(values.max_column, 13)):
        for cell in row:
            want, bold, size = expected.get((cell.row, cell.column), (None, False, None))
            got = unescape(cell.value) if escaped_texts else cell.value
            where = cell.coordinate
            if want == DIV0:
                c.expect(got == DIV0 and cell.data_type in error_types,
                         f"{where}: {got!r} ({cell.data_type}), want {DIV0} as {error_types}")
            elif isinstance(want, (int, float)):
                c.expect(isinstance(got, (int, float)) and math.isclose(got, want),
                         f"{where}: {got!r}, want the number {want}")
            else:
                c.expect(got == want and (want is None or cell.data_type == "s"),
                         f"{where}: {str(got)[:60]!r} ({cell.data_type}), want {str(want)[:60]!r}")
            c.expect(bool(cell.font.b) == bold, f"{where}: bold {cell.font.b}, want {bold}")
            c.expect(cell.font.sz == (size or 11), f"{where}: size {cell.font.sz}")

    if check_formulas:
        averages_row = {(n + 2, column) for column in (8, 9, 11, 12)}
        for row in formulas.iter_rows():
            for cell in row:
                if cell.data_type == "f":
                    c.expect((cell.row, cell.column) in averages_row,
                             f"{cell.coordinate}: a formula {cell.value!r} where none belongs")
        last = n - 1
        for column in (8, 9, 11, 12):
            letter = get_column_letter(column)
            first, end = sorted((5, last))
            want = f"=AVERAGE({letter}{first}:{letter}{end})"
            got = formulas.cell(n + 2, column).value
            c.expect(got == want, f"{letter}{n + 2}: formula {got!r}, want {want!r}")

    for column in (1, 13, 14, 100, 16384):
        width = column_width(values, column)
        c.expect(width is not None and abs(width - WIDTH) < 0.01,
                 f"column {get_column_letter(column)}: width {width}, want {WIDTH}")
    return c.faults
