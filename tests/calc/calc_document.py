"""A live Calc document read back through UNO, for the tests of the live office.
    calc_document.py wait PIPE                   waits until the office answers there
    calc_document.py close PIPE TITLE            closes the document with that title
    calc_document.py rows PIPE TITLE             prints the last used row of its sheet
    calc_document.py cells PIPE TITLE RANGE      prints the cells of a range ("A1:D250"),
                                                 row by row, as JSON: type and value
    calc_document.py file-cells PIPE XLSX RANGE  the same of a file the office opens
    calc_document.py settings PIPE TITLE         prints its settings, key=value lines
    calc_document.py compare PIPE SAMPLES NAME.. compares documents "sample-NAME" with
                                                 the .xlsx files SAMPLES/NAME.xlsx
    calc_document.py compare-run PIPE TITLE XLSX compares a run's document with a file
    calc_document.py sheets PIPE TITLE           prints its sheets' names, the shown one first
    calc_document.py formatted PIPE TITLE        prints each number in a format of its own
                                                 as shown: "SHEET!CELL<tab>TEXT" lines, and
                                                 80 on a chart axis in a format of its own
    calc_document.py dump PIPE TITLE SHEET       prints a sheet's used cells (formula, value)
                                                 and its charts (type, title, legend)
    calc_document.py statistics PIPE SAMPLES NAME..  checks the statistics sheets of the
                                                 documents "sample-NAME" against the oracle
                                                 and SAMPLES/NAME.xlsx
    calc_document.py statistics-run PIPE TITLE XLSX  the same for a run's document
    calc_document.py place PIPE TITLE X Y W H    moves the document's window (pictures)
    calc_document.py layout PIPE TITLE           checks the summary's layout as the office lays
                                                 it out, prints the pupils shown at 1280 x 720
    calc_document.py file-layout PIPE XLSX       the layout of a file the office opens
    calc_document.py partial-layout PIPE TITLE   the layout of a summary cut short

    calc_document.py open-other PIPE TITLE       opens a new spreadsheet titled TITLE, as a
                                                 user does, which becomes the active one
    calc_document.py content-cells PIPE TITLE    prints how many cells of its first sheet
                                                 hold anything"""

import contextlib
import json
import math
import os
import sys
import time

import uno
from com.sun.star.connection import NoConnectException

sys.path.insert(0, __file__.rsplit("/", 2)[0] + "/summary")

BOLD = 150.0
STANDARD_SIZE_XLSX = 11  # the .xlsx target's standard font: Calibri 11
XLSX_PADDING = 0.7109375  # what the format adds to a width of whole digits
XLSX_WIDTH = 15 + XLSX_PADDING  # 15 digits, as the format stores a width
FIRST_DATA_ROW = 5
COLUMNS = 13
WIDEST_FIELDS = 60  # the recommended fields' column at its widest, in digits
INCOMPLETE_NOTE = "Сводка неполная: "  # the line that a sheet cut short begins with
FILTER_BUTTON = 450  # the autofilter's button, 17 pixels at 100 %, in 1/100 mm
CELL_MARGINS = 70  # what a cell keeps free beside a wrapped text, in 1/100 mm


def connect(pipe, timeout=60):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + timeout
    while True:
        try:
            return resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
        except NoConnectException:
            if time.monotonic() > deadline:
                raise SystemExit(f"no office answers on pipe {pipe}")
            time.sleep(0.2)


def desktop(context):
    return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)


@contextlib.contextmanager
def opened_file(context, path):
    """A file the office opens hidden, closed again afterwards."""
    from com.sun.star.beans import PropertyValue
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    document = desktop(context).loadComponentFromURL(
        uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0, (hidden,))
    try:
        yield document
    finally:
        document.close(True)


def report(faults, summary):
    """Prints the first faults and the count; the exit status."""
    for fault in faults[:50]:
        print(fault)
    print(summary)
    return 1 if faults else 0


def find(context, title):
    """The spreadsheet with this title, or with this heading in D2."""
    documents = desktop(context).Components.createEnumeration()
    while documents.hasMoreElements():
        document = documents.nextElement()
        if not document.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
            continue
        heading = document.Sheets.getByIndex(0).getCellRangeByName("D2").String
        if title in (document.Title, heading):
            return document
    raise SystemExit(f"no spreadsheet titled {title!r}")


def used_area(sheet):
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    address = cursor.RangeAddress
    return address.EndRow + 1, address.EndColumn + 1


def live_cell(sheet, row, column, standard_size):
    """(kind, value, formula, bold, explicit size) of a cell as the office holds it."""
    cell = sheet.getCellByPosition(column - 1, row - 1)
    kind = cell.Type.value
    formula = None
    if kind == "EMPTY":
        value = None
    elif kind == "VALUE":
        value = cell.Value
    elif kind == "TEXT":
        value = cell.String
    else:
        formula = cell.Formula
        value = cell.String if cell.getError() != 0 else cell.Value
    size = cell.CharHeight
    return (kind, value, formula, cell.CharWeight == BOLD,
            None if size == standard_size else size)


def cell_json(cell):
    """A cell's content as JSON takes it: its type and its number, text or formula."""
    kind = cell.Type.value
    if kind == "VALUE":
        return {"type": kind, "value": cell.Value}
    if kind == "TEXT":
        try:
            return {"type": kind, "string": cell.String}
        except Exception as failure:  # noqa: BLE001 - a lone surrogate Python cannot take
            return {"type": kind, "unreadable": str(failure)}
    if kind == "FORMULA":
        return {"type": kind, "formula": cell.Formula}
    return {"type": kind}


def range_cells(document, name):
    """The cells of a range, row by row. (Cell by cell: the one read of a range's
    data came back with a text's tab as U+0001 once.)"""
    cells = document.Sheets.getByIndex(0).getCellRangeByName(name)
    address = cells.RangeAddress
    return [[cell_json(cells.getCellByPosition(column, row))
             for column in range(address.EndColumn - address.StartColumn + 1)]
            for row in range(address.EndRow - address.StartRow + 1)]


def standard_font(document):
    style = document.StyleFamilies.getByName("CellStyles").getByName("Default")
    return style.CharFontName, style.CharHeight


def digit_width(context, font_name, points):
    """The widest digit of the font in 1/100 mm, measured by the office itself."""
    from com.sun.star.awt import FontDescriptor
    toolkit = context.ServiceManager.createInstanceWithContext("com.sun.star.awt.Toolkit", context)
    device = toolkit.createScreenCompatibleDevice(1, 1)
    descriptor = FontDescriptor()
    descriptor.Name = font_name
    descriptor.Height = 1000
    widths = device.getFont(descriptor).getCharWidths("0", "9")
    return max(widths) / 1000 * points * 2540 / 72


def xlsx_cells(path):
    import expected_summary
    import openpyxl
    values = openpyxl.load_workbook(path, data_only=True).worksheets[0]
    formulas = openpyxl.load_workbook(path).worksheets[0]
    cells = {}
    for row in formulas.iter_rows():
        for cell in row:
            shown = values.cell(cell.row, cell.column)
            value = expected_summary.unescape(shown.value)
            formula = None
            if cell.data_type == "f":
                kind, formula = "FORMULA", cell.value
            elif value is None:
                kind = "EMPTY"
            elif isinstance(value, (int, float)):
                kind, value = "VALUE", float(value)
            else:
                kind = "TEXT"
            size = shown.font.sz
            cells[(cell.row, cell.column)] = (
                kind, value, formula, bool(shown.font.b),
                None if size == STANDARD_SIZE_XLSX else size)
    return cells, values


def same(a, b):
    if isinstance(a, float) and isinstance(b, (int, float)):
        return math.isclose(a, b, rel_tol=1e-12)
    return a == b


def compare(context, document, xlsx):
    """The faults where the live document and the .xlsx file disagree."""
    import expected_summary
    faults = []
    sheet = document.Sheets.getByIndex(0)
    font, points = standard_font(document)
    want, workbook = xlsx_cells(xlsx)
    rows, columns = used_area(sheet)
    rows = max(rows, workbook.max_row)
    columns = max(columns, workbook.max_column, 13)
    empty = ("EMPTY", None, None, False, None)
    for row in range(1, rows + 1):
        for column in range(1, columns + 1):
            got = live_cell(sheet, row, column, points)
            expected = want.get((row, column), empty)
            if not all(same(g, e) for g, e in zip(got, expected)):
                faults.append(f"{document.Title} R{row}C{column}: live {str(got)[:90]}, "
                              f"file {str(expected)[:90]}")
    # The widths: as many digits of each target's own standard font in both, 15
    # beyond the table.
    digit = digit_width(context, font, points)
    for column in list(range(1, COLUMNS + 1)) + [14, 100, 1024]:
        width = sheet.Columns.getByIndex(column - 1).Width
        file_width = expected_summary.column_width(workbook, column)
        if file_width is None:
            faults.append(f"{xlsx}: column {column} has no width")
            continue
        digits = file_width - XLSX_PADDING
        if column > COLUMNS and abs(digits - 15) > 0.01:
            faults.append(f"{xlsx}: column {column} is {file_width} wide")
        if abs(width / digit - digits) > 0.02:
            faults.append(f"{document.Title}: column {column} is {width / digit:.3f} digits wide, "
                          f"the file's {digits}")
    if not document.isModified() or document.URL != "":
        faults.append(f"{document.Title}: saved or unmodified ({document.URL!r})")
    return faults


SUMMARY = "Сводка"
STATISTICS = "Статистика"


FONTS = {}  # (name, weight) -> the office's font at height 1000


def text_width(context, cell, text):
    """How wide the office lays a line of text out in the cell's font, in 1/100 mm."""
    key = (cell.CharFontName, cell.CharWeight)
    if key not in FONTS:
        from com.sun.star.awt import FontDescriptor
        toolkit = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.awt.Toolkit", context)
        device = toolkit.createScreenCompatibleDevice(1, 1)
        descriptor = FontDescriptor()
        descriptor.Name, descriptor.Height, descriptor.Weight = key[0], 1000, key[1]
        FONTS[key] = device.getFont(descriptor)
    return FONTS[key].getStringWidth(text) / 1000 * cell.CharHeight * 2540 / 72


def one_line_height(sheet):
    """The height the office gives a row of one line of the standard font."""
    return sheet.Rows.getByIndex(sheet.Rows.Count - 1).Height


def layout_faults(context, document, whole=True):
    """The summary's layout as the office lays it out with its own fonts: every value
    of columns A to L on one line of its column; a recommended field wider than its
    column only where that is at its widest, and then no word of it wider than the
    column; every word of a title within its column; each pupil's row a line tall
    unless its recommended fields wrap, and then no taller than they need."""
    title = document.Title
    sheet = document.Sheets.getByIndex(0)
    faults = []
    line = one_line_height(sheet)
    digit = digit_width(context, *standard_font(document))
    widths = [sheet.Columns.getByIndex(c).Width for c in range(COLUMNS)]
    header_lines = 1
    for column in range(COLUMNS):
        cell = sheet.getCellByPosition(column, 3)
        words = cell.String.split()
        for word in words:
            # Left of the filter button: no word of a title broken or covered.
            if text_width(context, cell, word) + FILTER_BUTTON > widths[column]:
                faults.append(f"{title}: the title word {word!r} and the filter button are "
                              f"wider than column {column + 1}")
        # The lines the title takes, its words laid out as the office wraps them; each
        # left of the button too.
        lines = []
        for word in words:
            joined = f"{lines[-1]} {word}" if lines else word
            if lines and text_width(context, cell, joined) <= widths[column] - CELL_MARGINS:
                lines[-1] = joined
            else:
                lines.append(word)
        for taken in lines:
            if text_width(context, cell, taken) + FILTER_BUTTON > widths[column]:
                faults.append(f"{title}: the title's line {taken!r} reaches under the filter "
                              f"button of column {column + 1}")
        header_lines = max(header_lines, len(lines))
    header_height = sheet.Rows.getByIndex(3).Height
    # (A bold line of the standard font is a little less than a row of one line.)
    if header_height < header_lines * line * 0.9:
        faults.append(f"{title}: row 4 is {header_height} high for {header_lines} lines of "
                      f"{line}")
    last_used = used_area(sheet)[0]
    row = FIRST_DATA_ROW - 1
    # To the averages; a summary cut short, to its last row.
    while row < last_used and \
            sheet.getCellByPosition(0, row + 2).String != "Средние значения:" and \
            not sheet.getCellByPosition(0, row).String.startswith(INCOMPLETE_NOTE):
        height = sheet.Rows.getByIndex(row).Height
        lines = 1
        for column in range(COLUMNS):
            cell = sheet.getCellByPosition(column, row)
            text = cell.String
            if not text or "\n" in text:
                continue
            width = text_width(context, cell, text)
            if width <= widths[column]:
                continue
            where = f"{title} R{row + 1}C{column + 1}"
            if column < COLUMNS - 1:
                if not whole:  # a sheet cut short: its columns are at their lower bounds
                    continue
                faults.append(f"{where}: {text!r} ({width:.0f}) wider than its column "
                              f"({widths[column]})")
                continue
            # (A file's width carries its padding: a little more than the digits.)
            if widths[column] / digit < WIDEST_FIELDS - 0.02:
                faults.append(f"{where}: {text!r} wraps in a column of "
                              f"{widths[column] / digit:.2f} digits, not at its widest")
            for word in text.replace(",", ", ").split():
                if text_width(context, cell, word) > widths[column]:
                    faults.append(f"{where}: the word {word!r} is wider than the column")
            lines = 2 + int(width // widths[column])
        if lines == 1 and abs(height - line) > 2:
            faults.append(f"{title}: row {row + 1} is {height} high, one line is {line}")
        if lines > 1 and not line < height <= lines * line + 2:
            faults.append(f"{title}: row {row + 1} is {height} high for about {lines} lines")
        row += 1
    return faults


def visible_pupils(document, width, height):
    """How many pupils' rows the document's window shows whole at this size, from the
    top of the sheet (the last row a pane shows may be cut)."""
    controller = document.CurrentController
    controller.Frame.ContainerWindow.setPosSize(0, 0, width, height, 15)  # PosSize.POSSIZE
    # With the header rows frozen, the pane below them shows the pupils.
    last = max(controller.getByIndex(i).getVisibleRange().EndRow
               for i in range(controller.getCount()))
    return max(0, last - (FIRST_DATA_ROW - 1))


def shown_value(cell):
    """A cell's value, or its formula's result as the office computed it; None if empty."""
    kind = cell.Type.value
    if kind == "EMPTY":
        return None
    if kind == "VALUE":
        return cell.Value
    if kind == "TEXT":
        return cell.String
    if cell.getError() != 0 or cell.FormulaResultType2 == 2:  # FormulaResult.STRING
        return cell.String
    return cell.Value


def sheet_cells(sheet):
    """(row, column) -> (formula or None, value) of every used cell."""
    rows, columns = used_area(sheet)
    cells = {}
    for row in range(1, rows + 1):
        for column in range(1, columns + 1):
            cell = sheet.getCellByPosition(column - 1, row - 1)
            value = shown_value(cell)
            if value is not None:
                formula = cell.Formula if cell.Type.value == "FORMULA" else None
                cells[(row, column)] = (formula, value)
    return cells


def chart_kind(chart):
    """"pie", "bar" (lying, the first category on top) or "column" (standing), as the
    chart's own model has it; "reversed bar" and the like tell a wrong direction."""
    system = chart.getFirstDiagram().getCoordinateSystems()[0]
    chart_type = system.getChartTypes()[0].ChartType
    if chart_type == "com.sun.star.chart2.PieChartType":
        return "pie"
    if chart_type != "com.sun.star.chart2.ColumnChartType":
        return chart_type
    reversed_categories = system.getAxisByDimension(0, 0).getScaleData().Orientation.value
    kind = "bar" if system.SwapXAndYAxis else "column"
    if (reversed_categories == "REVERSE") != (kind == "bar"):
        kind = "reversed " + kind
    return kind


def series_count(chart):
    system = chart.getFirstDiagram().getCoordinateSystems()[0]
    return len(system.getChartTypes()[0].getDataSeries())


def value_step(chart):
    """The value axis' step from mark to mark where one is set; None: the office's own."""
    if chart_kind(chart) == "pie":
        return None
    axis = chart.getDiagram().getYAxis()
    return None if axis.AutoStepMain else axis.StepMain


def sheet_charts(sheet):
    """(kind, title, legend, series, value step, anchor cell) of each chart, in the
    order added."""
    charts = sheet.Charts
    found = []
    for index in range(charts.Count):
        chart = charts.getByIndex(index).EmbeddedObject
        legend = chart.Legend.Alignment.value if chart.HasLegend else "NONE"
        title = chart.Title.String if chart.HasMainTitle else ""
        found.append((chart_kind(chart), title, legend, series_count(chart), value_step(chart)))
    shapes = [sheet.DrawPage.getByIndex(i) for i in range(sheet.DrawPage.Count)]
    anchors = [(shape.Anchor.CellAddress.Row + 1, shape.Anchor.CellAddress.Column + 1)
               for shape in shapes if shape.supportsService("com.sun.star.drawing.OLE2Shape")]
    return [chart + (anchor,) for chart, anchor in zip(found, anchors)]


CHART_START_MM = 160  # where a chart begins at the latest, from the sheet's left edge


def chart_size_faults(sheet, title):
    """A chart is four columns of the width for all wide (as column G is, which nothing
    widens), 15 standard rows high, and begins within the first 160 mm of the sheet."""
    faults = []
    row_height = sheet.Rows.getByIndex(sheet.Rows.Count - 1).Height
    width = 4 * sheet.Columns.getByIndex(6).Width
    for index in range(sheet.DrawPage.Count):
        shape = sheet.DrawPage.getByIndex(index)
        if not shape.supportsService("com.sun.star.drawing.OLE2Shape"):
            continue
        if abs(shape.Size.Width - width) > 2 or abs(shape.Size.Height - 15 * row_height) > 2:
            faults.append(f"{title}: chart {index + 1} is {shape.Size.Width}x{shape.Size.Height},"
                          f" want {width}x{15 * row_height}")
        if shape.Position.X > CHART_START_MM * 100:
            faults.append(f"{title}: chart {index + 1} begins {shape.Position.X / 100} mm in")
    return faults


def xlsx_charts(path):
    """(kind, title, legend, series, value step, anchor cell) of each chart of the .xlsx
    file."""
    import re
    import zipfile
    with zipfile.ZipFile(path) as archive:
        names = sorted((n for n in archive.namelist()
                        if re.match(r"xl/charts/chart\d+\.xml$", n)),
                       key=lambda n: int(re.search(r"(\d+)\.xml$", n).group(1)))
        drawings = [archive.read(n).decode() for n in sorted(archive.namelist())
                    if re.match(r"xl/drawings/drawing\d+\.xml$", n)]
        anchors = [(int(row) + 1, int(column) + 1) for drawing in drawings
                   for column, row in re.findall(
                       r"<xdr:from><xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>",
                       drawing)]
        found = []
        for name, anchor in zip(names, anchors):
            xml = archive.read(name).decode()
            direction = re.search(r'<c:barDir val="(\w+)"', xml)
            kind = "pie" if "<c:pieChart>" in xml else direction.group(1).replace("col", "column")
            title = "".join(re.findall(r"<a:t>([^<]*)</a:t>", xml.split("</c:title>")[0]))
            position = re.search(r'<c:legendPos val="(\w)"', xml)
            legend = {"r": "RIGHT", "b": "BOTTOM"}[position.group(1)] if position else "NONE"
            step = re.search(r'<c:valAx>.*?<c:majorUnit val="([^"]+)"/>.*?</c:valAx>', xml,
                             re.DOTALL)
            found.append((kind, title, legend, xml.count("<c:ser>"),
                          float(step.group(1)) if step else None, anchor))
    return found


def summary_rows(sheet):
    """The summary's data rows as plain values (None, a number, a text)."""
    rows = []
    row = 5
    while sheet.getCellByPosition(0, row + 1).String != "Средние значения:":
        rows.append([shown_value(sheet.getCellByPosition(c, row - 1)) for c in range(13)])
        row += 1
        if row > 1100000:
            raise SystemExit("no averages' row in the summary")
    return rows


def statistics_faults(document, xlsx):
    """Where the live statistics sheet differs from the oracle and from the file."""
    import expected_statistics
    import openpyxl
    title = document.Title
    names = list(document.Sheets.ElementNames)
    if names != [SUMMARY, STATISTICS]:
        return [f"{title}: sheets {names}"]
    faults = []
    if document.CurrentController.ActiveSheet.Name != SUMMARY:
        faults.append(f"{title}: the sheet shown is {document.CurrentController.ActiveSheet.Name}")
    if not document.IgnoreCase:
        faults.append(f"{title}: texts compare case-sensitively")
    statistics = document.Sheets.getByName(STATISTICS)
    live = sheet_cells(statistics)
    got = {at: value for at, (_, value) in live.items()}
    rows = summary_rows(document.Sheets.getByName(SUMMARY))
    faults += [f"{title} (oracle): {fault}"
               for fault in expected_statistics.cell_faults(title, rows, got)]

    formulas = openpyxl.load_workbook(xlsx)[STATISTICS]
    cached = openpyxl.load_workbook(xlsx, data_only=True)[STATISTICS]
    file_cells = {(c.row, c.column): (c.value, cached.cell(c.row, c.column).value)
                  for line in formulas.iter_rows() for c in line if c.value is not None}
    for at in sorted(set(file_cells) | set(live)):
        live_formula, live_value = live.get(at, (None, None))
        file_formula, file_value = file_cells.get(at, (None, None))
        # A label typed as "=..." is text in both; openpyxl reads it as a formula.
        file_is_formula = (isinstance(file_formula, str) and file_formula.startswith("=")
                           and file_formula != file_value)
        if (live_formula is not None) != file_is_formula or \
                not expected_statistics.same(live_value, file_value):
            faults.append(f"{title} R{at[0]}C{at[1]}: live {live_formula!r} {live_value!r}, "
                          f"file {file_formula!r} {file_value!r}")
    faults += format_faults(document, statistics, formulas, title)
    live_charts, file_charts = sheet_charts(statistics), xlsx_charts(xlsx)
    if live_charts != file_charts:
        faults.append(f"{title}: charts {live_charts}, the file's {file_charts}")
    faults += chart_size_faults(statistics, title)

    live_breaks = [b.Position for b in statistics.getRowPageBreaks() if b.ManualBreak]
    file_breaks = [b.id for b in formulas.row_breaks.brk]
    if live_breaks != file_breaks:
        faults.append(f"{title}: page breaks above rows {live_breaks}, the file's {file_breaks}")
    return faults


def format_faults(document, sheet, file_sheet, title):
    """Where the live sheet's bold cells and number formats differ from the file's."""
    formats = document.NumberFormats
    rows, columns = used_area(sheet)
    rows, columns = max(rows, file_sheet.max_row), max(columns, file_sheet.max_column)
    live = {}
    # The office's ranges of one format each: a call per range, not per cell.
    uniform = sheet.getCellRangeByPosition(0, 0, columns - 1, rows - 1).getCellFormatRanges()
    for index in range(uniform.Count):
        part = uniform.getByIndex(index)
        area = part.RangeAddress
        found = (part.CharWeight == BOLD, formats.getByKey(part.NumberFormat).FormatString)
        for row in range(area.StartRow + 1, area.EndRow + 2):
            for column in range(area.StartColumn + 1, area.EndColumn + 2):
                live[(row, column)] = found
    faults = []
    for (row, column), (bold, code) in sorted(live.items()):
        file_cell = file_sheet.cell(row, column)
        # A text that reads as a number or formula is marked as text by the office as
        # it takes it; it shows the same.
        if code == "@" and sheet.getCellByPosition(column - 1, row - 1).Type.value == "TEXT":
            code = "General"
        expected = (bool(file_cell.font.b), file_cell.number_format)
        if (bold, code) != expected:
            faults.append(f"{title} R{row}C{column}: live bold and format {(bold, code)}, "
                          f"the file's {expected}")
    return faults


def statistics_check(_context, document, xlsx):
    return statistics_faults(document, xlsx)


def formatted_numbers(context, document):
    """(sheet, cell, text shown) of every number, or formula with a number, whose
    format is not the standard one; and of the number 80 on each chart's value axis
    in a format of its own."""
    found = []
    for sheet in document.Sheets:
        for index in range(sheet.Charts.Count):
            chart = sheet.Charts.getByIndex(index).EmbeddedObject
            if chart_kind(chart) == "pie":
                continue
            key = chart.getDiagram().getYAxis().NumberFormat
            if key != 0:
                formatter = context.ServiceManager.createInstanceWithContext(
                    "com.sun.star.util.NumberFormatter", context)
                formatter.attachNumberFormatsSupplier(chart)
                found.append((sheet.Name, f"{chart.Title.String} axis",
                              formatter.convertNumberToString(key, 80.0)))
        rows, columns = used_area(sheet)
        for row in range(rows):
            for column in range(columns):
                cell = sheet.getCellByPosition(column, row)
                kind = cell.Type.value
                number = kind == "VALUE" or (kind == "FORMULA" and cell.getError() == 0
                                             and cell.FormulaResultType2 == 1)  # VALUE
                if number and cell.NumberFormat != 0:
                    found.append((sheet.Name, cell.AbsoluteName.rsplit(".", 1)[1].replace("$", ""),
                                  cell.String))
    return found


def dump(sheet):
    for (row, column), (formula, value) in sorted(sheet_cells(sheet).items()):
        print(f"R{row}C{column}\t{formula or ''}\t{value}")
    for kind, title, legend, series, step, anchor in sheet_charts(sheet):
        print(f"chart\t{kind}\t{title}\t{legend}\t{series} series\tstep {step}\tat {anchor}")


def mm(hundredths):
    """A length in millimetres to a tenth: the office keeps lengths in twips."""
    return f"{hundredths / 100:.1f}"


def settings(document):
    sheet = document.Sheets.getByIndex(0)
    properties = document.DocumentProperties
    page = document.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
    footer = page.RightPageFooterContent.CenterText
    fields = []
    portions = footer.createEnumeration().nextElement().createEnumeration()
    while portions.hasMoreElements():
        portion = portions.nextElement()
        if portion.TextPortionType == "TextField":
            fields.append(portion.TextField.getPresentation(True))
        else:
            fields.append(portion.String)
    print_area = sheet.getPrintAreas()[0]
    title_rows = sheet.getTitleRows()
    view = document.CurrentController
    database = document.getPropertyValue("UnnamedDatabaseRanges")
    filter_range = database.getByTable(0) if database.hasByTable(0) else None
    formats = document.NumberFormats
    key = sheet.getCellRangeByName("H17").NumberFormat
    values = {
        "sheet": sheet.Name,
        "title": properties.Title, "subject": properties.Subject,
        "author": properties.Author, "generator": properties.Generator,
        "created": properties.CreationDate.Year > 2000,
        "window": document.CurrentController.Frame.Title,
        "frozen": f"{view.hasFrozenPanes()} {view.getSplitRow()}",
        "autofilter": "none" if filter_range is None else
        f"{filter_range.AutoFilter} {filter_range.DataArea.StartRow + 1}:"
        f"{filter_range.DataArea.EndRow + 1} {filter_range.DataArea.StartColumn + 1}:"
        f"{filter_range.DataArea.EndColumn + 1}",
        "format": formats.getByKey(key).FormatString,
        "wrap": f"{sheet.Columns.getByIndex(12).IsTextWrapped} "
                f"{sheet.Columns.getByIndex(11).IsTextWrapped}",
        # Rows sized to their wrapped texts, and still sized so when the user edits.
        "sized": max(sheet.Rows.getByIndex(r).Height for r in range(4, 14)) >
        sheet.Rows.getByIndex(sheet.Rows.Count - 1).Height,
        "resizing": document.IsAdjustHeightEnabled,
        "landscape": page.IsLandscape, "size": f"{mm(page.Size.Width)}x{mm(page.Size.Height)}",
        "pages": f"{page.ScaleToPagesX} {page.ScaleToPagesY}",
        "centred": page.CenterHorizontally,
        # left, right, top, bottom (edge to body), footer (edge to footer), in mm
        "margins": f"{mm(page.LeftMargin)} {mm(page.RightMargin)} {mm(page.TopMargin)} "
                   f"{mm(page.BottomMargin + page.FooterHeight)} {mm(page.BottomMargin)}",
        "header": page.HeaderIsOn,
        "footer": "|".join(fields),
        "printarea": f"{print_area.StartRow + 1}:{print_area.EndRow + 1} "
                     f"{print_area.StartColumn + 1}:{print_area.EndColumn + 1}",
        "titlerows": f"{sheet.PrintTitleRows} {title_rows.StartRow + 1}:{title_rows.EndRow + 1}",
    }
    values["breaks"] = " ".join(str(b.Position + 1) for b in sheet.getRowPageBreaks()
                                if b.ManualBreak)
    for key, value in values.items():
        print(f"{key}={value}")


def main():
    command, pipe = sys.argv[1], sys.argv[2]
    context = connect(pipe)
    if command == "wait":
        return 0
    if command == "close":
        find(context, sys.argv[3]).close(True)
        return 0
    if command == "open-other":
        document = desktop(context).loadComponentFromURL("private:factory/scalc", "_blank", 0, ())
        document.setTitle(sys.argv[3])
        document.CurrentController.Frame.activate()
        return 0
    if command == "content-cells":
        from com.sun.star.sheet.CellFlags import VALUE, STRING, FORMULA
        cells = find(context, sys.argv[3]).Sheets.getByIndex(0).queryContentCells(
            VALUE | STRING | FORMULA).Cells.createEnumeration()
        count = 0
        while cells.hasMoreElements():
            cells.nextElement()
            count += 1
        print(count)
        return 0
    if command == "rows":
        print(used_area(find(context, sys.argv[3]).Sheets.getByIndex(0))[0])
        return 0
    if command == "cells":
        print(json.dumps(range_cells(find(context, sys.argv[3]), sys.argv[4])))
        return 0
    if command == "file-cells":
        with opened_file(context, sys.argv[3]) as document:
            print(json.dumps(range_cells(document, sys.argv[4])))
        return 0
    if command in ("layout", "file-layout"):
        import host_fonts
        host_fonts.require_expected_fonts()
    if command == "layout":
        # The summary's layout of a live document, and how many pupils its window
        # shows at 1280 x 720.
        document = find(context, sys.argv[3])
        faults = layout_faults(context, document)
        print(f"pupils shown={visible_pupils(document, 1280, 720)}")
        return report(faults, f"{len(faults)} faults")
    if command == "partial-layout":
        # The layout of a live document cut short by a failure: titles and rows as in a
        # finished one, a value of columns A to L possibly wider than its column.
        faults = layout_faults(context, find(context, sys.argv[3]), whole=False)
        return report(faults, f"{len(faults)} faults")
    if command == "file-layout":
        # The same of an .xlsx file as the office opens it.
        with opened_file(context, sys.argv[3]) as document:
            faults = layout_faults(context, document)
        return report(faults, f"{len(faults)} faults")
    if command == "place":
        window = find(context, sys.argv[3]).CurrentController.Frame.ContainerWindow
        x, y, width, height = (int(value) for value in sys.argv[4:8])
        window.setPosSize(x, y, width, height, 15)  # PosSize.POSSIZE
        return 0
    if command == "settings":
        settings(find(context, sys.argv[3]))
        return 0
    if command == "sheets":
        document = find(context, sys.argv[3])
        print(document.CurrentController.ActiveSheet.Name)
        for name in document.Sheets.ElementNames:
            print(name)
        return 0
    if command == "formatted":
        for sheet, cell, text in formatted_numbers(context, find(context, sys.argv[3])):
            print(f"{sheet}!{cell}\t{text}")
        return 0
    if command == "dump":
        dump(find(context, sys.argv[3]).Sheets.getByName(sys.argv[4]))
        return 0
    check = compare
    if command == "statistics":
        samples, names = sys.argv[3], sys.argv[4:]
        pairs = [(f"sample-{name}", f"{samples}/{name}.xlsx") for name in names]
        check = statistics_check
    elif command == "statistics-run":
        pairs = [(sys.argv[3], sys.argv[4])]
        check = statistics_check
    elif command == "compare":
        samples, names = sys.argv[3], sys.argv[4:]
        pairs = [(f"sample-{name}", f"{samples}/{name}.xlsx") for name in names]
    elif command == "compare-run":
        pairs = [(sys.argv[3], sys.argv[4])]
    else:
        raise SystemExit(__doc__)
    faults = []
    for title, path in pairs:
        faults += check(context, find(context, title), path)
    return report(faults, f"{len(pairs)} documents, {len(faults)} faults")


if __name__ == "__main__":
    # Out at once: the office's objects left to the interpreter's end have crashed it
    # there, after the work was done.
    status = main()
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(status or 0)
