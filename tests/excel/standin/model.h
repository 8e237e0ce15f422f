#pragma once
// What the stand-in holds: its workbooks, their sheets, cells, formats and settings,
// the way the real server keeps what it is given; and the dump the tests read back.
//
// Entered values are converted as typed input is: a text that reads as a number
// becomes one (also with "," or "." as the decimal separator, an exponent or a
// percent sign), "=…" a formula, a truth word a truth value, a date a number; a
// leading apostrophe keeps the rest as text. Cells beyond an array put into a
// larger range get "#N/A", as the real server gives them.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <oaidl.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"

namespace verdaxo::standin {

inline constexpr int kRows = 1048576;
inline constexpr int kColumns = 16384;

struct Box {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;
    long long rows() const { return lastRow - firstRow + 1; }
    long long columns() const { return lastColumn - firstColumn + 1; }
    bool wholeColumns() const { return firstRow == 1 && lastRow == kRows; }
    bool wholeRows() const { return firstColumn == 1 && lastColumn == kColumns; }
};

struct Cell {
    // number; text; text kept by an apostrophe; formula; formula naming an unknown
    // function; truth value; error value; a text the entry rules turned into
    // something else than itself (a date, a percentage, a number with an exponent)
    enum class Kind { Number, Text, QuotedText, Formula, UnknownFunction, Truth, Error, Converted };
    Kind kind = Kind::Text;
    double number = 0;
    Text text;
};

struct Format {
    Box box;
    std::string attribute;  // bold, size, numberformat, wrap
    Text value;
};

struct Setting {
    std::string key;
    Text value;
};

struct Chart {
    std::vector<Setting> settings;
    // Shared with the Series objects a client holds, which outlive a Delete.
    std::vector<std::shared_ptr<std::vector<Setting>>> series;
};

struct Sheet {
    Text name;
    std::map<std::pair<int, int>, Cell> cells;  // by (row, column)
    std::vector<Format> formats;
    std::vector<Setting> settings;  // in the order made
    std::map<int, double> columnWidths;
    double standardWidth = 8.43;
    std::vector<std::unique_ptr<Chart>> charts;
};

struct Workbook {
    std::vector<std::unique_ptr<Sheet>> sheets;
    int activeSheet = 0;
    std::vector<Setting> properties;
    std::vector<Setting> window;
};

struct Model {
    bool visible = false;
    bool startedByCom = false;
    std::vector<std::unique_ptr<Workbook>> workbooks;
    int activeWorkbook = -1;
    std::vector<std::string> notableCalls;  // saving, closing, quitting
    bool printCommunication = true;
    // Whether the user controls it: a started one is the program's until told so (Excel
    // then quits when its last object is let go), shown or not, the stricter reading
    // of Excel's documentation.
    bool userControl = false;
    // Calls that wrote cells, and the longest wait between two of them.
    long long writes = 0;
    double longestGap = 0;
    std::chrono::steady_clock::time_point firstWrite;
    std::chrono::steady_clock::time_point lastWrite;
    // Every Value2 write of a rectangle: when (ms after the first write), its rows.
    struct BlockWrite {
        double at;
        int firstRow;
        int lastRow;
    };
    std::vector<BlockWrite> blocks;
    // Rows.AutoFit calls, however many rows each.
    long long autoFits = 0;
    // The main window, and whether the program asked for its handle (to bring it
    // forward: whether it came cannot be seen without a desktop).
    bool windowAsked = false;
    HWND window = nullptr;

    // A workbook of `sheets` worksheets.
    Workbook& addWorkbook(int sheets = 1);
    Sheet& addSheet(Workbook& workbook, int at);
};

Model& model();

// Enters `value` into every cell of `box` (an array: element by element).
// Throws CallError.
void enterValue(Sheet& sheet, const Box& box, const VARIANT& value, bool asFormula);
// The value of the box's first cell, as the server returns it.
void cellValue(const Sheet& sheet, int row, int column, VARIANT* result);

// Reads "A1", "$B$2", "A1:M20", "M:M", "4:4" (std::nullopt for anything else).
std::optional<Box> parseAddress(TextView address);
Text addressOf(const Box& box);
// "$A$1:$B$2", also for one cell.
Text absoluteAddressOf(const Box& box);

// The whole model as lines of tab-separated fields, UTF-8.
bool writeDump(const std::wstring& path);

}  // namespace verdaxo::standin
