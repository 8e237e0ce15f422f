// Fuzzes the cell layer: any text a result file can deliver, typed into a cell of an
// .xlsx workbook, must leave every part of the file well-formed XML and read back as
// the sanitation rules say, and typed input must agree with the plain reference of
// the number rule.
//
// The first byte chooses how the rest becomes text: bit 0 clear, decoded from
// Windows-1251 as the reader decodes file text; set, taken as raw UTF-16 units
// (little-endian), which reach unpaired surrogates and U+FFFE/U+FFFF. With bits 1 and
// 2 both set the text is repeated to a length near the cell limit, 32,751 to 32,782
// units by bits 3 to 7, so that short inputs reach the shortening and the escapes it
// leaves out (a quarter of the inputs: long texts are slow).
// The text goes into B2 between fixed neighbours, through the .xlsx target, into a
// file in a private temporary folder that is removed at exit.

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VERDAXO_CELL_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERDAXO_CELL_FUZZ_SANITIZED 1
#endif
#endif
#ifdef VERDAXO_CELL_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "core/text.h"
#include "fuzz/reference_cell.h"
#include "fuzz/sheet_cells.h"
#include "fuzz/zip_entries.h"
#include "office/typed_input.h"
#include "office/xlsx/xlsx_file_office.h"

namespace {

namespace fs = std::filesystem;
using verdaxo::CellInput;
using verdaxo::Text;
using verdaxo::fuzz::SheetCell;

// The process's own folder for the workbooks it writes. Memory-backed where the
// system has it, so that the save's flush to disk costs nothing.
class PrivateFolder {
  public:
    PrivateFolder() {
        const char* tmpdir = std::getenv("TMPDIR");
        fs::path base;
        std::error_code error;
        if (tmpdir != nullptr && *tmpdir != '\0') {
            base = tmpdir;
        } else if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) {
            base = "/dev/shm";
        } else {
            base = fs::temp_directory_path();
        }
        std::string pattern = (base / "verdaxo-cell-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~PrivateFolder() { remove(); }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const fs::path& path() const { return path_; }
    void remove() noexcept {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
        path_.clear();
    }

  private:
    fs::path path_;
};

PrivateFolder& folder();

// A sanitizer's report ends the process without running destructors.
[[maybe_unused]] void removeFolder() { folder().remove(); }

PrivateFolder& folder() {
    static PrivateFolder instance;
#ifdef VERDAXO_CELL_FUZZ_SANITIZED
    static const bool registered = (__sanitizer_set_death_callback(removeFolder), true);
    (void)registered;
#endif
    return instance;
}

std::string shown(const Text& text) {
    Text visible;
    for (const char16_t c : text.substr(0, 200)) visible += c < 0x20 ? u'\uFFFD' : c;
    return verdaxo::toUtf8(visible) + (text.size() > 200 ? "…" : "") + " (" +
           std::to_string(text.size()) + " units)";
}

[[noreturn]] void fail(const Text& text, const std::string& what) {
    std::fprintf(stderr, "cell mismatch on '%s': %s\n", shown(text).c_str(), what.c_str());
    folder().remove();
    std::abort();
}

Text textOf(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const std::uint8_t mode = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    Text text;
    if ((mode & 1) == 0) {
        text = verdaxo::decodeWindows1251(rest);
    } else {
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2) {
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(rest[i]) |
                                                 static_cast<unsigned char>(rest[i + 1]) << 8));
        }
    }
    if ((mode & 6) == 6 && !text.empty()) {
        const std::size_t length = verdaxo::kCellTextLimit - 16 + (mode >> 3);
        Text repeated;
        repeated.reserve(length);
        while (repeated.size() < length) repeated += text;
        repeated.resize(length);
        text = std::move(repeated);
    }
    return text;
}

bool sameNumber(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Typed input against the reference, before any file is written.
void checkTypedInput(const Text& text, const CellInput& input) {
    const std::optional<double> number = verdaxo::fuzz::referenceNumber(text);
    if (text.empty()) {
        if (input.kind != CellInput::Kind::Empty) fail(text, "an empty text filled the cell");
        return;
    }
    if (number) {
        if (input.kind != CellInput::Kind::Number) fail(text, "a number stayed text");
        if (!sameNumber(input.number, *number)) {
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, "number %.17g, expected %.17g", input.number,
                          *number);
            fail(text, buffer);
        }
        return;
    }
    if (input.kind != CellInput::Kind::Text) fail(text, "a text that is no number became one");
    if (input.text != verdaxo::fuzz::referenceFitted(text)) fail(text, "shortened wrongly");
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string partOf(const std::map<std::string, std::string>& parts, const std::string& name) {
    const auto found = parts.find(name);
    return found == parts.end() ? std::string() : found->second;
}

void checkTextCell(const Text& text, const SheetCell& cell) {
    using namespace verdaxo::fuzz;
    if (cell.kind != SheetCell::Kind::Text) fail(text, "B2 holds no text");
    if (!cell.spaceKept) fail(text, "leading or trailing white space without xml:space");
    const ReferenceEscaped expected = referenceEscaped(referenceSanitised(referenceFitted(text)));
    const Text written = verdaxo::fromUtf8(cell.value);
    if (written != expected.written) {
        fail(text,
             "the file holds '" + shown(written) + "', expected '" + shown(expected.written) + "'");
    }
    if (written.size() > kReferenceCellLimit) fail(text, "the file's text is over the limit");
    const Text decoded = referenceDecoded(written);
    if (expected.everyEscape && decoded != referenceSanitised(referenceFitted(text))) {
        fail(text, "reads back as '" + shown(decoded) + "'");
    }
}

void checkNumberCell(const Text& text, const SheetCell& cell, double number) {
    if (cell.kind != SheetCell::Kind::Number) fail(text, "B2 holds no number");
    char* end = nullptr;
    const double read = std::strtod(cell.value.c_str(), &end);
    if (cell.value.empty() || *end != '\0')
        fail(text, "B2's value '" + cell.value + "' is no number");
    if (!sameNumber(read, number)) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "B2 reads back as %s = %.17g, typed %.17g",
                      cell.value.c_str(), read, number);
        fail(text, buffer);
    }
}

void checkNeighbour(const Text& text, const std::map<std::string, SheetCell>& cells,
                    const std::string& reference, SheetCell::Kind kind, const std::string& value) {
    const auto found = cells.find(reference);
    if (found == cells.end() || found->second.kind != kind || found->second.value != value) {
        fail(text, "neighbour " + reference + " disturbed");
    }
}

void checkWorkbook(const Text& text, const CellInput& input) {
    const fs::path path = folder().path() / "cell.xlsx";
    {
        verdaxo::XlsxFileOffice office([&path] { return path.string(); });
        verdaxo::OfficeSheet& sheet = office.addWorkbook();
        sheet.setCellInput(1, 1, u"перед");
        sheet.setCellInput(2, 2, text);
        sheet.setCellInput(2, 3, u"после");
        sheet.setCellInput(3, 2, u"7,5");
        office.finishWorkbook();
    }
    const std::string archive = readFile(path);
    fs::remove(path);

    const auto parts = verdaxo::fuzz::readZipEntries(archive);
    for (const auto& [name, content] : parts) {
        if (name.ends_with(".xml") || name.ends_with(".rels")) {
            verdaxo::fuzz::checkWellFormed(content, name);
        }
    }
    const std::string sheetXml = partOf(parts, "xl/worksheets/sheet1.xml");
    if (sheetXml.empty()) fail(text, "no worksheet part");
    const auto shared = verdaxo::fuzz::readSharedStrings(partOf(parts, "xl/sharedStrings.xml"));
    const auto cells = verdaxo::fuzz::readSheetCells(sheetXml, shared);

    checkNeighbour(text, cells, "A1", SheetCell::Kind::Text, "перед");
    checkNeighbour(text, cells, "C2", SheetCell::Kind::Text, "после");
    checkNeighbour(text, cells, "B3", SheetCell::Kind::Number, "7.5");
    const auto b2 = cells.find("B2");
    switch (input.kind) {
        case CellInput::Kind::Empty:
            if (b2 != cells.end()) fail(text, "an empty text left a cell B2");
            break;
        case CellInput::Kind::Number:
            if (b2 == cells.end()) fail(text, "no cell B2");
            checkNumberCell(text, b2->second, input.number);
            break;
        case CellInput::Kind::Text:
            if (b2 == cells.end()) fail(text, "no cell B2");
            checkTextCell(text, b2->second);
            break;
    }
    if (cells.size() != (input.kind == CellInput::Kind::Empty ? 3u : 4u)) {
        fail(text, "unexpected cells in the sheet");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Text text = textOf(data, size);
    const CellInput input = verdaxo::typedInput(text);
    checkTypedInput(text, input);
    try {
        checkWorkbook(text, input);
    } catch (const std::exception& error) {
        fail(text, error.what());
    }
    return 0;
}
