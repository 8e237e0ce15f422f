/*
 * Keeps the spreadsheet state behind the automation objects: it turns incoming VARIANT values into
 * cells, reads cells back, translates between A1 addresses and boxes, and writes the state out as
 * text. A written value goes from enterValue through entered, which decides the kind of cell, to
 * place, which stores it in the sheet's map or takes the old one out; cellValue reads the same
 * map. Formulas are kept as text and not calculated. The state hangs off the one object that
 * model() returns, so a dump shows what calls through different objects did. Rows, columns and
 * addresses count from 1, while the indexes of active sheets and workbooks count from 0 and are
 * raised by one in the dump.
 */
#include "tests/excel/standin/model.h"

#include <oleauto.h>

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <set>

#include "tests/excel/standin/automation_object.h"

namespace verdaxo::standin {

// The one instance is built on the first call and lives until the process ends. Callers get a
// reference to it, so a change made through one automation object is seen by the others at once.
Model& model() {
    static Model theModel;
    return theModel;
}

// The workbook is held by a unique_ptr, so the returned reference stays valid when the vector of
// workbooks grows later. The new workbook becomes the active one: as the third it gets index 2.
// Application indexes the sheets by activeSheet without looking at their number, so ask for at
// least one sheet.
Workbook& Model::addWorkbook(int sheets) {
    workbooks.push_back(std::make_unique<Workbook>());
    Workbook& workbook = *workbooks.back();
    for (int i = 0; i < sheets; ++i) addSheet(workbook, i);
    workbook.activeSheet = 0;
    activeWorkbook = static_cast<int>(workbooks.size()) - 1;
    return workbook;
}

// `at` is the zero-based position the new sheet takes, from 0 to the present number of sheets;
// sheets from there on move up by one. activeSheet is not adjusted here, so a caller that inserts
// into a workbook in use has to set it itself, as Sheets.Add does.
Sheet& Model::addSheet(Workbook& workbook, int at) {
    auto sheet = std::make_unique<Sheet>();
    // A name no other sheet of the workbook has.
    for (int number = 1;; ++number) {
        // Numbers are tried upwards from 1 and the first free one is taken: with Лист1 and Лист3
        // present the new sheet is Лист2. The search ends because a workbook has finitely many
        // sheets. Names are compared by exact spelling.
        const std::string name = "Лист" + std::to_string(number);
        Text candidate = fromUtf8(name);
        bool taken = false;
        for (const auto& other : workbook.sheets) taken = taken || other->name == candidate;
        if (!taken) {
            sheet->name = candidate;
            break;
        }
    }
    // The reference is taken before the pointer is moved into the vector; afterwards `sheet` is
    // null.
    Sheet& added = *sheet;
    workbook.sheets.insert(workbook.sheets.begin() + at, std::move(sheet));
    return added;
}

namespace {

// ASCII digits only. typedNumber narrows these characters to char and rowNumber subtracts u'0'
// from them, and both hold just for this range.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Strips plain spaces only; tabs and no-break spaces stay and make a text fail as a number or a
// date. The result is a copy, independent of the view passed in.
Text trimmed(TextView text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return Text(text.substr(first, last - first));
}

// A number as typed input reads one: sign, digits, a decimal part after "," or ".",
// an exponent, a percent sign.
std::optional<double> typedNumber(TextView text) {
    const Text t = trimmed(text);
    std::size_t i = 0;
    // The number is rebuilt in the spelling strtod reads, with "." whatever was typed. " -1,5e3% "
    // is trimmed, becomes "-1.5e3", reads as -1500, and the percent sign turns it into -15.
    std::string plain;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) plain += static_cast<char>(t[i++]);
    // Counts the digits on both sides of the separator, so "5," and ",5" are numbers while "-" or
    // "," alone is not.
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        plain += static_cast<char>(t[i++]);
        ++digits;
    }
    // One separator is taken and no grouping: "1,234.5" stops at the "." and is refused below
    // because characters are left over.
    if (i < t.size() && (t[i] == u',' || t[i] == u'.')) {
        plain += '.';
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            plain += static_cast<char>(t[i++]);
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) plain += static_cast<char>(t[i++]);
        std::size_t exponent = 0;
        while (i < t.size() && isDigit(t[i])) {
            plain += static_cast<char>(t[i++]);
            ++exponent;
        }
        // An "e" needs digits after it, so "1e" and "2e+" stay texts.
        if (exponent == 0) return std::nullopt;
    }
    bool percent = false;
    if (i < t.size() && t[i] == u'%') {
        percent = true;
        ++i;
    }
    // Whatever is left over makes it no number. "12.05.2024" stops after "12.05" and is left to
    // looksLikeDate; "5 %" fails on the space before the sign.
    if (i != t.size()) return std::nullopt;
    double value = std::strtod(plain.c_str(), nullptr);
    // An exponent too large for a double, as in "1e999", gives infinity; such a text is not taken
    // as a number.
    if (!std::isfinite(value)) return std::nullopt;
    return percent ? value / 100 : value;
}

// Takes the text as it is, without trimming, so a truth word with a space beside it stays a text.
bool isTruthWord(TextView text) {
    Text lower;
    for (char16_t c : text) lower += static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
    return lower == u"true" || lower == u"false" || lower == u"истина" || lower == u"ложь";
}

// Day, month and year with "." or "/" between them, or a time: a date to the server.
bool looksLikeDate(TextView text) {
    const Text t = trimmed(text);
    // Counts groups of one to four digits joined by one and the same separator; two or three
    // groups make a date or a time. "12.05.2024" has three, "10:30" has two, and "12.05/2024"
    // fails because the separator changes. The size of day, month or hour is not looked at, so
    // "99.99.99" passes too.
    int groups = 0;
    std::size_t i = 0;
    char16_t separator = 0;
    while (i < t.size()) {
        std::size_t digits = 0;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 4) return false;
        ++groups;
        if (i == t.size()) break;
        if (t[i] != u'.' && t[i] != u'/' && t[i] != u':' && t[i] != u'-') return false;
        if (separator != 0 && t[i] != separator) return false;
        separator = t[i++];
    }
    return groups >= 2 && groups <= 3 && i == t.size();
}

// Names are kept in upper case, because knowsFunctions raises a name to upper case before it looks
// here. A function missing from this set turns a formula that calls it into UnknownFunction.
const std::set<Text>& knownFunctions() {
    static const std::set<Text> names = {u"AVERAGE", u"SUM",     u"SUMPRODUCT", u"COUNTA",
                                         u"COUNT",   u"COUNTIF", u"ISNUMBER",   u"ROWS",
                                         u"IF",      u"ROUND",   u"IFERROR",    u"MAX",
                                         u"MIN",     u"LEN",     u"ISTEXT",     u"ISBLANK"};
    return names;
}

// Whether every function a formula calls is one the server knows by its invariant
// name (a name in another language shows #NAME? there).
bool knowsFunctions(TextView formula) {
    // Each bracket outside a string is taken as a possible call, and the name is read backwards
    // from it. In =ROUND(SUM(A1:A3)/2,1) the first bracket yields ROUND and the second SUM. A
    // formula without calls, such as =A1+B2, passes.
    bool quoted = false;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char16_t c = formula[i];
        // A doubled quote inside a string flips the flag twice, so the scan is still inside the
        // string after it.
        if (c == u'"') quoted = !quoted;
        if (quoted || c != u'(') continue;
        std::size_t start = i;
        while (start > 0 && (std::iswalnum(static_cast<wint_t>(formula[start - 1])) ||
                             formula[start - 1] == u'.' || formula[start - 1] == u'_')) {
            --start;
        }
        if (start == i) continue;  // a plain bracket
        Text name(formula.substr(start, i - start));
        for (char16_t& letter : name) letter = static_cast<char16_t>(std::towupper(letter));
        if (knownFunctions().count(name) == 0) return false;
    }
    return true;
}

// The longest text a cell takes, in UTF-16 units: 32767 pass and 32768 are refused.
constexpr std::size_t kCellLimit = 32767;

// Decides what a single value becomes; std::nullopt means an empty cell, and place then removes
// what stood there. The order of the text checks matters: the apostrophe comes first so that
// "'=A1" stays text, and the number check comes before the date check so that "10.5" is a number
// and not two groups of a date. Refused values throw before anything is stored.
std::optional<Cell> entered(const VARIANT& value, bool asFormula) {
    Cell cell;
    switch (value.vt) {
        case VT_EMPTY:
        case VT_NULL:
            return std::nullopt;
        case VT_BOOL:
            cell.kind = Cell::Kind::Truth;
            // VARIANT_TRUE is -1; the cell keeps 1, which is the form the dump writes.
            cell.number = value.boolVal != VARIANT_FALSE ? 1 : 0;
            return cell;
        case VT_ERROR:
            cell.kind = Cell::Kind::Error;
            cell.text = u"#VALUE!";
            return cell;
        case VT_BSTR: {
            // The length comes from the BSTR itself, so characters after an embedded null are
            // kept. A null BSTR has length 0 and empties the cell like an empty text.
            const Text text(reinterpret_cast<const char16_t*>(value.bstrVal),
                            ::SysStringLen(value.bstrVal));
            if (text.empty()) return std::nullopt;
            // The limit counts the text as it is typed, the apostrophe in front included.
            if (text.size() > kCellLimit) throw applicationError();
            if (text[0] == u'\'') {
                cell.kind = Cell::Kind::QuotedText;
                cell.text = text.substr(1);
                return cell;
            }
            // A lone "=" is not a formula; it falls through the checks below and ends as text.
            if (text[0] == u'=' && text.size() > 1) {
                cell.kind =
                    knowsFunctions(text) ? Cell::Kind::Formula : Cell::Kind::UnknownFunction;
                cell.text = text;
                return cell;
            }
            if (const auto number = typedNumber(text)) {
                const Text t = trimmed(text);
                // A number written with an exponent or a percent sign counts as Converted and
                // keeps what was typed beside its value: "50%" is stored as 0.5 with the text
                // "50%", while "12,5" is a plain Number 12.5 without text.
                const bool plain = t.find_first_of(u"eE%") == Text::npos;
                cell.kind = plain ? Cell::Kind::Number : Cell::Kind::Converted;
                cell.number = *number;
                cell.text = plain ? Text() : text;
                return cell;
            }
            if (isTruthWord(text) || looksLikeDate(text)) {
                // No value is worked out here: number stays at 0, and the text records what was
                // typed for the dump.
                cell.kind = Cell::Kind::Converted;
                cell.text = text;
                return cell;
            }
            (void)asFormula;
            cell.kind = Cell::Kind::Text;
            cell.text = text;
            return cell;
        }
        default: {
            VARIANT number;
            ::VariantInit(&number);
            // Integers, floats, dates and currency are brought to a double this way. The locale is
            // passed as a fixed number, so the outcome does not hang on the user's regional
            // settings.
            if (FAILED(
                    ::VariantChangeTypeEx(&number, const_cast<VARIANT*>(&value), 1033, 0, VT_R8))) {
                throw CallError(DISP_E_TYPEMISMATCH);
            }
            cell.kind = Cell::Kind::Number;
            cell.number = number.dblVal;
            return cell;
        }
    }
}

// The map is sparse: an empty cell has no entry, not an entry with empty text. cellValue and the
// search for the last used row in Range.AutoFit rely on this.
void place(Sheet& sheet, int row, int column, const std::optional<Cell>& cell) {
    if (cell) {
        sheet.cells[{row, column}] = *cell;
    } else {
        sheet.cells.erase({row, column});
    }
}

}  // namespace

// A single value is converted once and copied to the whole box, so a refused one leaves the sheet
// untouched. An array is converted element by element as it is placed; when one is refused, the
// cells before it, row by row, are already written.
void enterValue(Sheet& sheet, const Box& box, const VARIANT& value, bool asFormula) {
    if ((value.vt & VT_ARRAY) == 0) {
        const std::optional<Cell> cell = entered(value, asFormula);
        // Limits a fill to a million cells. One whole column, with 1048576 cells, is already
        // refused. The product is taken in long long, where even a whole sheet fits.
        if (box.rows() * box.columns() > 1000000) throw applicationError();
        for (int row = box.firstRow; row <= box.lastRow; ++row) {
            for (int column = box.firstColumn; column <= box.lastColumn; ++column) {
                place(sheet, row, column, cell);
            }
        }
        return;
    }
    // Arrays hold variants or strings; an array of doubles, for instance, is a type mismatch.
    if ((value.vt & ~VT_ARRAY) != VT_VARIANT && (value.vt & ~VT_ARRAY) != VT_BSTR) {
        throw CallError(DISP_E_TYPEMISMATCH);
    }
    SAFEARRAY* array = (value.vt & VT_BYREF) ? *value.pparray : value.parray;
    const UINT dimensions = ::SafeArrayGetDim(array);
    if (dimensions != 1 && dimensions != 2) throw CallError(DISP_E_TYPEMISMATCH);
    // The bounds are read from the array because it may start at 0, at 1 or elsewhere. The row
    // bounds stay 1 to 1 for one dimension, which makes it a single row: bounds 0 to 2 give one
    // row of three columns.
    LONG rowLow = 1, rowHigh = 1, columnLow = 1, columnHigh = 1;
    if (dimensions == 1) {
        // One dimension is one row.
        ::SafeArrayGetLBound(array, 1, &columnLow);
        ::SafeArrayGetUBound(array, 1, &columnHigh);
    } else {
        ::SafeArrayGetLBound(array, 1, &rowLow);
        ::SafeArrayGetUBound(array, 1, &rowHigh);
        ::SafeArrayGetLBound(array, 2, &columnLow);
        ::SafeArrayGetUBound(array, 2, &columnHigh);
    }
    const long arrayRows = rowHigh - rowLow + 1;
    const long arrayColumns = columnHigh - columnLow + 1;
    const bool strings = (value.vt & ~VT_ARRAY) == VT_BSTR;
    for (int row = box.firstRow; row <= box.lastRow; ++row) {
        for (int column = box.firstColumn; column <= box.lastColumn; ++column) {
            const long r = row - box.firstRow;
            const long c = column - box.firstColumn;
            // An array smaller than the box is neither repeated nor stretched: three elements put
            // into two rows of three fill the first row, and the second gets "#N/A". Elements
            // beyond the box are ignored.
            if (r >= arrayRows || c >= arrayColumns) {
                Cell missing;
                missing.kind = Cell::Kind::Error;
                missing.text = u"#N/A";
                place(sheet, row, column, missing);
                continue;
            }
            // The offset in the box is added to the array's own lower bound: with bounds from 1,
            // the third row of the box has r = 2 and reads index 3.
            LONG index2[2] = {rowLow + r, columnLow + c};
            LONG index1[1] = {columnLow + c};
            void* element = nullptr;
            if (FAILED(::SafeArrayPtrOfIndex(array, dimensions == 1 ? index1 : index2, &element))) {
                throw CallError(DISP_E_BADINDEX);
            }
            if (strings) {
                // The elements are bare BSTRs, so each is wrapped in a VARIANT for entered. The
                // wrapper borrows the pointer and must not be cleared, or the array's string would
                // be freed; entered copies the characters.
                VARIANT text;
                text.vt = VT_BSTR;
                text.bstrVal = *static_cast<BSTR*>(element);
                place(sheet, row, column, entered(text, asFormula));
            } else {
                place(sheet, row, column, entered(*static_cast<VARIANT*>(element), asFormula));
            }
        }
    }
}

// An empty cell leaves *result as the caller set it, so the caller has to initialise it first. A
// formula comes back as its own text and an error value as text such as "#N/A"; a null result
// means the value is not wanted.
void cellValue(const Sheet& sheet, int row, int column, VARIANT* result) {
    if (result == nullptr) return;
    const auto found = sheet.cells.find({row, column});
    if (found == sheet.cells.end()) return;  // empty
    const Cell& cell = found->second;
    switch (cell.kind) {
        case Cell::Kind::Number:
        case Cell::Kind::Converted:
            returnNumber(result, cell.number);
            break;
        case Cell::Kind::Truth:
            returnBoolean(result, cell.number != 0);
            break;
        default:
            returnText(result, cell.text);
            break;
    }
}

namespace {

// Reads letters as base 26 with digits 1 to 26: "AB" is 1*26 + 2 = 28 and "XFD" is 16384, the last
// column. Three letters at most keep the sum small; "ZZZ" gives 18278 and is refused by the range
// check.
std::optional<int> columnNumber(TextView letters) {
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    int number = 0;
    for (char16_t c : letters) {
        const char16_t upper = (c >= u'a' && c <= u'z') ? c - 32 : c;
        if (upper < u'A' || upper > u'Z') return std::nullopt;
        number = number * 26 + (upper - u'A' + 1);
    }
    if (number > kColumns) return std::nullopt;
    return number;
}

// Seven digits at most, so the sum cannot overflow an int before the range check. "0" and
// "1048577" are refused; leading zeros are accepted.
std::optional<int> rowNumber(TextView digits) {
    if (digits.empty() || digits.size() > 7) return std::nullopt;
    int number = 0;
    for (char16_t c : digits) {
        if (!isDigit(c)) return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    if (number < 1 || number > kRows) return std::nullopt;
    return number;
}

// One end of an address: a cell, a column alone or a row alone.
struct End {
    std::optional<int> row;
    std::optional<int> column;
};

std::optional<End> parseEnd(TextView text) {
    Text plain;
    for (char16_t c : text) {
        // The "$" signs are dropped wherever they stand, since a box does not tell absolute from
        // relative: "$B$2" becomes "B2" and splits into "B" and "2". In "2B" the split is at 0,
        // and rowNumber refuses the letter.
        if (c != u'$') plain += c;
    }
    std::size_t split = 0;
    while (split < plain.size() && !isDigit(plain[split])) ++split;
    End end;
    const TextView letters = TextView(plain).substr(0, split);
    const TextView digits = TextView(plain).substr(split);
    if (!letters.empty()) {
        end.column = columnNumber(letters);
        if (!end.column) return std::nullopt;
    }
    if (!digits.empty()) {
        end.row = rowNumber(digits);
        if (!end.row) return std::nullopt;
    }
    if (!end.row && !end.column) return std::nullopt;
    return end;
}

// The reverse of columnNumber. One is subtracted before each division because there is no digit
// for zero: 28 gives (27 % 26) = 1, "B", then 27 / 26 = 1, "A", so "AB"; 26 gives "Z" and ends.
std::string letters(int column) {
    std::string result;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        result.insert(result.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return result;
}

}  // namespace

std::optional<Box> parseAddress(TextView address) {
    const std::size_t colon = address.find(u':');
    // Without a colon, substr takes the whole text and both ends are the same. With two colons the
    // second end contains one of them and fails in parseEnd.
    const auto first = parseEnd(address.substr(0, colon));
    if (!first) return std::nullopt;
    std::optional<End> last = first;
    if (colon != TextView::npos) {
        last = parseEnd(address.substr(colon + 1));
        if (!last) return std::nullopt;
    }
    // Both ends alike: cells, columns or rows.
    if (first->row.has_value() != last->row.has_value() ||
        first->column.has_value() != last->column.has_value()) {
        return std::nullopt;
    }
    // A lone "M" or "4" satisfies parseEnd but is no address by itself; whole columns and rows
    // need the form "M:M" or "4:4".
    if (colon == TextView::npos && (!first->row || !first->column)) return std::nullopt;
    Box box;
    // A missing part stands for the full extent: "M:M" gets rows 1 to 1048576 and column 13 at
    // both ends.
    box.firstRow = first->row.value_or(1);
    box.lastRow = last->row.value_or(kRows);
    box.firstColumn = first->column.value_or(1);
    box.lastColumn = last->column.value_or(kColumns);
    // Rows and columns are put in order separately, so "B1:A3" becomes A1:B3. The loops over a box
    // count upwards and need this order.
    if (box.firstRow > box.lastRow) std::swap(box.firstRow, box.lastRow);
    if (box.firstColumn > box.lastColumn) std::swap(box.firstColumn, box.lastColumn);
    return box;
}

// Gives one spelling for a box, which FormatConditions compares as text to find the bars of a
// range. Whole columns are tested first, so a whole sheet reads "A:XFD"; a single cell has no
// colon.
Text addressOf(const Box& box) {
    std::string text;
    if (box.wholeColumns()) {
        text = letters(box.firstColumn) + ":" + letters(box.lastColumn);
    } else if (box.wholeRows()) {
        text = std::to_string(box.firstRow) + ":" + std::to_string(box.lastRow);
    } else {
        text = letters(box.firstColumn) + std::to_string(box.firstRow);
        if (box.rows() > 1 || box.columns() > 1) {
            text += ":" + letters(box.lastColumn) + std::to_string(box.lastRow);
        }
    }
    return fromUtf8(text);
}

Text absoluteAddressOf(const Box& box) {
    return fromUtf8("$" + letters(box.firstColumn) + "$" + std::to_string(box.firstRow) + ":$" +
                    letters(box.lastColumn) + "$" + std::to_string(box.lastRow));
}

namespace {

// Keeps each record of the dump on one line and its fields apart. The backslash is escaped too, so
// that a typed \n can be told from a line break. Working on single bytes is enough, as the bytes
// of longer UTF-8 characters never equal these ASCII ones.
std::string escaped(TextView text) {
    std::string out;
    for (char c : toUtf8(text)) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Seventeen significant digits bring back the same double when read; 0.1 therefore shows as
// 0.10000000000000001.
std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// These codes are part of the dump's format, so a changed one has to change in its readers too.
const char* kindName(Cell::Kind kind) {
    switch (kind) {
        case Cell::Kind::Number:
            return "n";
        case Cell::Kind::Text:
            return "t";
        case Cell::Kind::QuotedText:
            return "q";
        case Cell::Kind::Formula:
            return "f";
        case Cell::Kind::UnknownFunction:
            return "fn";
        case Cell::Kind::Truth:
            return "b";
        case Cell::Kind::Error:
            return "e";
        case Cell::Kind::Converted:
            return "x";
    }
    return "?";
}

}  // namespace

// Builds the whole text in memory and then writes it in one go; false means that the file could
// not be opened, written, closed or moved. A record of an inner item repeats the numbers of the
// workbook, sheet and chart it is in, counted from 1, so a line can be read without the ones
// before it.
bool writeDump(const std::wstring& path) {
    const Model& m = model();
    std::string out;
    out += "standin\t" + std::to_string(::GetCurrentProcessId()) + "\t" +
           (m.startedByCom ? "1" : "0") + "\n";
    out += std::string("visible\t") + (m.visible ? "1" : "0") + "\n";
    out += std::string("printCommunication\t") + (m.printCommunication ? "1" : "0") + "\n";
    out += std::string("userControl\t") + (m.userControl ? "1" : "0") + "\n";
    out += "autofits\t" + std::to_string(m.autoFits) + "\n";
    out += std::string("mainwindow\t") + (m.windowAsked ? "1" : "0") + "\n";
    out += "writes\t" + std::to_string(m.writes) + "\t" + number(m.longestGap) + "\t" +
           number(std::chrono::duration<double, std::milli>(m.lastWrite - m.firstWrite).count()) +
           "\n";
    for (const std::string& call : m.notableCalls) out += "call\t" + call + "\n";
    for (const Model::BlockWrite& block : m.blocks) {
        out += "block\t" + number(block.at) + "\t" + std::to_string(block.firstRow) + "\t" +
               std::to_string(block.lastRow) + "\n";
    }
    for (std::size_t w = 0; w < m.workbooks.size(); ++w) {
        const Workbook& book = *m.workbooks[w];
        const std::string wb = std::to_string(w + 1);
        out += "workbook\t" + wb + "\t" + (static_cast<int>(w) == m.activeWorkbook ? "1" : "0") +
               "\t" + std::to_string(book.activeSheet + 1) + "\n";
        for (const Setting& property : book.properties) {
            out += "property\t" + wb + "\t" + property.key + "\t" + escaped(property.value) + "\n";
        }
        for (const Setting& setting : book.window) {
            out += "window\t" + wb + "\t" + setting.key + "\t" + escaped(setting.value) + "\n";
        }
        for (std::size_t s = 0; s < book.sheets.size(); ++s) {
            const Sheet& sheet = *book.sheets[s];
            const std::string sh = wb + "\t" + std::to_string(s + 1);
            out += "sheet\t" + sh + "\t" + escaped(sheet.name) + "\n";
            // The map is sorted by row and then column, so the cells come out row by row whatever
            // order they were written in.
            for (const auto& [place, cell] : sheet.cells) {
                out += "cell\t" + sh + "\t" + std::to_string(place.first) + "\t" +
                       std::to_string(place.second) + "\t" + kindName(cell.kind) + "\t";
                // A Converted cell shows the text that was typed, not its number, so a test can
                // see what the entry rules changed.
                if (cell.kind == Cell::Kind::Number || cell.kind == Cell::Kind::Truth) {
                    out += number(cell.number);
                } else {
                    out += escaped(cell.text);
                }
                out += "\n";
            }
            for (const Format& format : sheet.formats) {
                out += "format\t" + sh + "\t" + std::to_string(format.box.firstRow) + "\t" +
                       std::to_string(format.box.firstColumn) + "\t" +
                       std::to_string(format.box.lastRow) + "\t" +
                       std::to_string(format.box.lastColumn) + "\t" + format.attribute + "\t" +
                       escaped(format.value) + "\n";
            }
            for (const auto& [column, width] : sheet.columnWidths) {
                out += "width\t" + sh + "\t" + std::to_string(column) + "\t" + number(width) + "\n";
            }
            out += "standardwidth\t" + sh + "\t" + number(sheet.standardWidth) + "\n";
            for (const Setting& setting : sheet.settings) {
                out += "setting\t" + sh + "\t" + setting.key + "\t" + escaped(setting.value) + "\n";
            }
            for (std::size_t c = 0; c < sheet.charts.size(); ++c) {
                const Chart& chart = *sheet.charts[c];
                const std::string ch = sh + "\t" + std::to_string(c + 1);
                for (const Setting& setting : chart.settings) {
                    out +=
                        "chart\t" + ch + "\t" + setting.key + "\t" + escaped(setting.value) + "\n";
                }
                for (std::size_t k = 0; k < chart.series.size(); ++k) {
                    for (const Setting& setting : *chart.series[k]) {
                        out += "series\t" + ch + "\t" + std::to_string(k + 1) + "\t" + setting.key +
                               "\t" + escaped(setting.value) + "\n";
                    }
                }
            }
        }
    }
    out += "end\n";
    // Written beside and moved over, so that a reader never sees half of it.
    const std::wstring partial = path + L".partial";
    // Binary mode keeps "\n" as one byte; text mode on Windows would write "\r\n".
    FILE* file = ::_wfopen(partial.c_str(), L"wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose stands first so that the file is closed even after a short write, and because a
    // failed flush shows up there. On failure the file at `path` is left as it was.
    if (std::fclose(file) != 0 || !written) return false;
    return ::MoveFileExW(partial.c_str(), path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace verdaxo::standin
