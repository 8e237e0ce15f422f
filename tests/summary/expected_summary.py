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

# Recommended fields wider than their column may grow: they wrap on to two lines.
LONG_FIELDS = ("Биология, химия, медицина, фармацевтика, ветеринария, экология, генетика, "
               "биотехнология")
LONG_FIELDS_LINES = 2  # at least, in a column 60 wide
LINE_HEIGHT = 15  # points, of the standard font


def pupil(i):
    """Row i as the cells hold it: numbers for digit texts, texts otherwise."""
    return ["9А", f"Фамилия{i}", "Имя", "Отчество", "Медицина", "Х", "е-н",
            10 * (i + 1), 7.5 if i % 2 == 0 else 12.5, "Р",
            "н/д" if i == 0 else 50, 7 if i % 2 == 0 else "1e3",
            LONG_FIELDS if i == 3 else "Биология, химия"]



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

PADDING = 0.7109375  # what the format adds to a width of whole digits
WIDTH = 15 + PADDING  # 15 digits of the default font, as the format stores it
WIDEST_FIELDS = 60  # the recommended fields' column at its widest, in digits
WIDTH_BUDGET = 276  # all thirteen columns together, in digits
# The samples' texts take at least 0.9 digit widths a letter, on average, in any of
# the fonts: a column at least that wide for its longest text is a lower bound that
# needs no font.
LEAST_LETTER = 0.9

# The document's title: the heading shown in D2, else the sheet's name.
DOCUMENT_TITLES = {"none": "Сводка", "one": "Итоги 9А класса", "ten": " Итоги  параллели ",
                   "hostile": "Сводка"}
SHEET_NAME = "Сводка"
FOOTER = "Страница &P из &N"
MARGINS_MM = {"left": 15, "right": 15, "top": 20, "bottom": 20, "header": 8, "footer": 8}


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


def check(path, name, error_types=("e", "s"), escaped_texts=True, check_formulas=True,
          resaved=False):
    """Returns the faults found in the workbook at path, which should be `name`.
    escaped_texts: the file's texts use the format's _xHHHH_ escapes, as ours do
    (LibreOffice writes texts as it holds them, unescaped).
    resaved: the file is LibreOffice's copy of ours, saved without a window (see
    check_settings)."""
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

    check_widths(c, values, rows)

    check_settings(c, values, name, n, rows, resaved)
    return c.faults


def check_widths(c, sheet, rows):
    """Columns A to M whole digits wide, at least 15, at least as wide as their
    longest text needs (by its letters, up to the recommended fields' widest), all
    together within the page's budget; every other column 15."""
    total = 0
    for column in range(1, 14):
        width = column_width(sheet, column)
        where = f"column {get_column_letter(column)}"
        if width is None:
            c.expect(False, f"{where}: no width")
            continue
        digits = width - PADDING
        total += digits
        c.expect(abs(digits - round(digits)) < 0.01 and digits >= 15 - 0.01,
                 f"{where}: width {width}, want whole digits, at least 15")
        texts = [str(row[column - 1]) for row in rows if row[column - 1] is not None]
        longest = max((len(text) for text in texts if "\n" not in text), default=0)
        needed = min(WIDEST_FIELDS, math.ceil(LEAST_LETTER * longest))
        c.expect(digits >= needed - 0.01, f"{where}: width {width}, want {needed} for its texts")
        if column == 13:
            c.expect(digits <= WIDEST_FIELDS + 0.01, f"{where}: width {width}, want at most 60")
    c.expect(total <= WIDTH_BUDGET + 0.01, f"columns A to M: {total} digits, want at most {WIDTH_BUDGET}")
    for column in (14, 100, 16384):
        width = column_width(sheet, column)
        c.expect(width is not None and abs(width - WIDTH) < 0.01,
                 f"column {get_column_letter(column)}: width {width}, want {WIDTH}")


def check_settings(c, sheet, name, n, rows, resaved):
    """The sheet's and the document's settings around the cells: on screen, on paper
    and in the file's properties. LibreOffice saving without a window keeps no view
    (the frozen rows), and keeps no margin for a page header that is empty."""
    workbook = sheet.parent
    c.expect(sheet.title == SHEET_NAME, f"sheet name {sheet.title!r}")
    properties = workbook.properties
    c.expect(properties.title == DOCUMENT_TITLES[name], f"document title {properties.title!r}")
    c.expect(properties.subject == "Сводка результатов тестирования",
             f"document subject {properties.subject!r}")
    c.expect(properties.creator == "Verdaxo", f"document creator {properties.creator!r}")
    c.expect(properties.created is not None and properties.created.year >= 2024,
             f"document creation time {properties.created!r}")

    if not resaved:
        c.expect(sheet.freeze_panes == "A5", f"frozen at {sheet.freeze_panes!r}, want A5")
    want_filter = f"A4:M{n - 1}" if rows else None
    c.expect(sheet.auto_filter.ref == want_filter,
             f"autofilter {sheet.auto_filter.ref!r}, want {want_filter!r}")

    # The averages show one decimal; no other cell has a number format of its own.
    for row in sheet.iter_rows(min_row=1, max_row=n + 19, max_col=13):
        for cell in row:
            average = cell.row == n + 2 and cell.column in (8, 9, 11, 12)
            want = "0.0" if average else "General"
            c.expect(cell.number_format == want,
                     f"{cell.coordinate}: number format {cell.number_format!r}, want {want!r}")
            wrapped = cell.row == 4 or (cell.column == 13 and 4 <= cell.row < n)
            # An office wraps a text with a line feed wherever it stands.
            if wrapped or (cell.value is not None and "\n" not in str(cell.value)):
                c.expect(bool(cell.alignment.wrap_text) == wrapped,
                         f"{cell.coordinate}: wrap {cell.alignment.wrap_text}, want {wrapped}")
            # The titles left of the filter buttons and in the middle, the data in the
            # middle of their rows.
            across = None
            down = "center" if 4 <= cell.row < n else None
            got = (cell.alignment.horizontal, cell.alignment.vertical)
            if resaved:  # LibreOffice writes the defaults out
                got = (None if got[0] == "general" else got[0],
                       None if got[1] == "bottom" else got[1])
            c.expect(got == (across, down),
                     f"{cell.coordinate}: aligned {got}, want {(across, down)}")
    # A row is a line tall, unless its recommended fields are wider than their column
    # may grow: then it is as tall as they are. Every title takes one line beside its
    # filter button, so the header row is a line tall.
    for offset, values in enumerate(rows):
        height = sheet.row_dimensions[5 + offset].height
        if values[12] == LONG_FIELDS:
            c.expect(height is not None and height >= LONG_FIELDS_LINES * LINE_HEIGHT,
                     f"row {5 + offset}: height {height}, want {LONG_FIELDS_LINES} lines")
        elif "\n" not in "".join(str(v) for v in values):
            c.expect(height is None or height <= LINE_HEIGHT,
                     f"row {5 + offset}: height {height}, want a line")
    height = sheet.row_dimensions[4].height
    c.expect(height is None or height <= LINE_HEIGHT, f"row 4: height {height}, want a line")

    setup = sheet.page_setup
    c.expect(setup.orientation == "landscape", f"orientation {setup.orientation!r}")
    c.expect(str(setup.paperSize) == "9", f"paper size {setup.paperSize!r}, want 9 (A4)")
    c.expect(sheet.sheet_properties.pageSetUpPr is not None
             and sheet.sheet_properties.pageSetUpPr.fitToPage,
             "not scaled to fit the pages")
    c.expect((setup.fitToWidth or 1) == 1 and setup.fitToHeight == 0,
             f"fit to {setup.fitToWidth} x {setup.fitToHeight} pages, want 1 wide, height free")
    c.expect(sheet.print_options.horizontalCentered, "not centred horizontally")
    for side, millimetres in MARGINS_MM.items():
        if resaved and side == "header":
            continue
        inches = getattr(sheet.page_margins, side)
        c.expect(inches is not None and abs(inches * 25.4 - millimetres) < 0.5,
                 f"{side} margin {inches} in, want {millimetres} mm")
    want_area = f"$A$1:$M${n + 19}"  # of this sheet
    area = sheet.print_area
    c.expect(area in (want_area, [want_area]), f"print area {area!r}, want {want_area!r}")
    c.expect(sheet.print_title_rows == "$4:$4", f"print titles {sheet.print_title_rows!r}")
    footer = sheet.oddFooter.center.text
    c.expect(footer == FOOTER, f"page footer {footer!r}, want {FOOTER!r}")
