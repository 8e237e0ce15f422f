#pragma once
// The command line of verdaxo-cli:
//   verdaxo-cli [--title TEXT] --output OUT.xlsx FILE...
//   verdaxo-cli [--title TEXT] --output OUT.xlsx --folder DIR
//   verdaxo-cli [--title TEXT] --calc [--connect CONNECTION] (FILE... | --folder DIR)
//   verdaxo-cli [--title TEXT] --excel (FILE... | --folder DIR)
// Each system is offered what works on it: on Windows --calc and --connect (the live
// LibreOffice fill, which has no plugin there) are left out of the usage and refused.
// Short forms: -t, -o, -f (the value next or attached: -oOUT.xlsx), -h, -V. Long
// options also take the form --name=value; "--" ends the options, so that a file name
// may begin with "-". --help or --version anywhere before "--" asks for that text (the
// first one given wins). The heading is decoded from the locale's charset; file names
// stay the file system's bytes.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace verdaxo {

struct CliOptions {
    bool help = false;
    bool version = false;
    std::optional<std::string> title;   // UTF-8, decoded from the locale's charset
    std::string output;                 // target .xlsx path; empty with --calc or --excel
    std::optional<std::string> folder;  // --folder, trailing "/" removed except at the root
    std::vector<std::string> files;     // FILE... in the order given

    // --calc: a live LibreOffice Calc document instead of the file; --connect: the UNO
    // connection of the office to fill it in.
    bool calc = false;
    std::optional<std::string> connect;
    // --excel: a new workbook of the user's Excel (Windows) instead of the file.
    bool excel = false;
};

// A command line that does not fit the forms above; what() is the Russian reason.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The systems whose usage differs, and the one the program runs on.
enum class CliSystem { Linux, Windows };
CliSystem thisSystem();

// The arguments after the program name, as `system` takes them. Throws UsageError.
CliOptions parseCliArguments(const std::vector<std::string>& arguments,
                             CliSystem system = thisSystem());

// The full usage text (for --help) and the short one (after a usage error): this
// system's, or another's.
const std::string& usageText();
const std::string& shortUsageText();
std::string usageText(CliSystem system);
std::string shortUsageText(CliSystem system);

}  // namespace verdaxo
