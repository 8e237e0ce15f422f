"""A live Calc document read back through UNO, for the tests of the live office.
    calc_document.py wait PIPE                   waits until the office answers there
    calc_document.py close PIPE TITLE            closes the document with that title
    calc_document.py rows PIPE TITLE             prints the last used row of its sheet
    calc_document.py settings PIPE TITLE         prints its settings, key=value lines
    calc_document.py compare PIPE SAMPLES NAME.. compares documents "sample-NAME" with
                                                 the .xlsx files SAMPLES/NAME.xlsx
    calc_document.py compare-run PIPE TITLE XLSX compares a run's document with a file
    calc_document.py place PIPE TITLE X Y W H    moves the document's window (pictures)"""

import math
import sys
import time

import uno
from com.sun.star.connection import NoConnectException

sys.path.insert(0, __file__.rsplit("/", 2)[0] + "/summary")

BOLD = 150.0
STANDARD_SIZE_XLSX = 11  # the .xlsx target's standard font: Calibri 11
XLSX_WIDTH = 15.7109375  # 15 digits, as the format stores a width (with its padding)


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
    # The width: 15 digits of each target's own standard font.
    digit = digit_width(context, font, points)
    for column in (1, 13, 14, 100, 1024):
        width = sheet.Columns.getByIndex(column - 1).Width
        if abs(width / digit - 15) > 0.02:
            faults.append(f"{document.Title}: column {column} is {width / digit:.3f} digits wide")
        file_width = expected_summary.column_width(workbook, column)
        if file_width is None or abs(file_width - XLSX_WIDTH) > 0.01:
            faults.append(f"{xlsx}: column {column} is {file_width} wide")
    if not document.isModified() or document.URL != "":
        faults.append(f"{document.Title}: saved or unmodified ({document.URL!r})")
    return faults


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
    if command == "rows":
        print(used_area(find(context, sys.argv[3]).Sheets.getByIndex(0))[0])
        return 0
    if command == "place":
        window = find(context, sys.argv[3]).CurrentController.Frame.ContainerWindow
        x, y, width, height = (int(value) for value in sys.argv[4:8])
        window.setPosSize(x, y, width, height, 15)  # PosSize.POSSIZE
        return 0
    if command == "settings":
        settings(find(context, sys.argv[3]))
        return 0
    if command == "compare":
        samples, names = sys.argv[3], sys.argv[4:]
        pairs = [(f"sample-{name}", f"{samples}/{name}.xlsx") for name in names]
    elif command == "compare-run":
        pairs = [(sys.argv[3], sys.argv[4])]
    else:
        raise SystemExit(__doc__)
    faults = []
    for title, path in pairs:
        faults += compare(context, find(context, title), path)
    for fault in faults[:50]:
        print(fault)
    print(f"{len(pairs)} documents, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
