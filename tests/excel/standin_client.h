#pragma once
// The tests' side of the stand-in Excel: registering it in the prefix, starting it by
// hand (as a user's Excel that runs already), asking it for its cells, ending it, and
// reading its dump.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace verdaxo::test {

struct DumpCell {
    std::string kind;  // n t q f fn b e x, as the stand-in writes them
    std::string value;
};

struct DumpFormat {
    int firstRow, firstColumn, lastRow, lastColumn;
    std::string attribute;
    std::string value;
};

struct DumpSheet {
    std::string name;
    std::map<std::pair<int, int>, DumpCell> cells;
    std::vector<DumpFormat> formats;
    std::map<std::string, std::string> settings;
    std::map<int, double> widths;
    double standardWidth = 0;
    std::vector<std::map<std::string, std::string>> charts;
    std::vector<std::vector<std::map<std::string, std::string>>> series;  // by chart

    // The value of `attribute` the cell ends up with; nothing when never set.
    std::optional<std::string> formatAt(int row, int column, const std::string& attribute) const;
};

struct DumpWorkbook {
    bool active = false;
    int activeSheet = 0;
    std::map<std::string, std::string> properties;
    std::map<std::string, std::string> window;
    std::vector<DumpSheet> sheets;
};

struct Dump {
    DWORD process = 0;
    bool startedByCom = false;
    bool visible = false;
    bool printCommunication = true;  // as the program left it
    bool userControl = false;        // the user's, so that it stays when let go
    long long autoFits = 0;          // Rows.AutoFit calls
    bool windowAsked = false;        // the program asked for Excel's main window
    long long writes = 0;            // calls that wrote cells
    double longestGap = 0;           // ms between two of them, at most
    std::vector<std::string> calls;
    struct Block {
        double at;  // ms after the first write
        int firstRow;
        int lastRow;
    };
    std::vector<Block> blocks;  // every Value2 write of a rectangle, in order
    std::vector<DumpWorkbook> workbooks;
};

// The build's stand-in, and the path of a build file as Windows sees it.
std::wstring standInPath();
std::wstring windowsPath(const std::string& path);

// Runs the stand-in with one argument and waits for it; its exit status.
DWORD runStandIn(const std::wstring& argument);
void registerStandIn();
void unregisterStandIn();

// Starts the stand-in by hand and waits until it is the active object; its process.
HANDLE startStandIn();

// Asks the running stand-in for its cells; throws std::runtime_error when none runs.
Dump dumpStandIn();
// Has the running stand-in write its dump to `path` (as Windows names it); false when
// none runs.
bool dumpStandInTo(const std::wstring& path);
// Ends the running stand-in, if any, and waits for it; every stand-in of the prefix
// is gone afterwards (a stuck one is killed by its process id).
void endStandIn();
// Waits for the stand-in's process to end by itself (a fault's end; a hung one is let
// go first), killing it when it outstays the wait.
void awaitStandIn(DWORD process);

Dump readDump(const std::wstring& path);

// An environment variable of this process (and of what it starts) for the scope.
class ScopedVariable {
  public:
    ScopedVariable(const wchar_t* name, const std::wstring& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    std::wstring name_;
};

}  // namespace verdaxo::test
