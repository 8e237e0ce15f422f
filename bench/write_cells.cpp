// Writes the summary workbook of N made-up pupils straight from their row values, reading
// no file: the cost of the workbook alone (its statistics sheet included, gathered as the
// run gathers it), to hold the end-to-end run against.
//   write_cells --count N --seed S --output OUT.xlsx
#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/synthetic_pupil.h"
#include "office/xlsx/xlsx_file_office.h"
#include "summary/summary_sheet.h"

namespace {

bool parseNumber(std::string_view text, std::uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int usage() {
    std::cerr << "usage: write_cells --count N --seed S --output OUT.xlsx\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t count = 0;
    std::uint64_t seed = 1;
    std::string output;
    bool haveCount = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const std::string_view value = argv[i + 1];
        if (option == "--count") {
            haveCount = parseNumber(value, count);
            if (!haveCount) return usage();
        } else if (option == "--seed") {
            if (!parseNumber(value, seed)) return usage();
        } else if (option == "--output") {
            output = value;
        } else {
            return usage();
        }
    }
    // Rows are 16-bit on the sheet: 5 + count must stay a valid row.
    if (argc % 2 == 0 || !haveCount || output.empty() || count > 32762) return usage();

    try {
        verdaxo::XlsxFileOffice office([&] { return output; });
        verdaxo::SummarySheet sheet(office);
        sheet.startSheet(u"Параллель 9-х классов, весна");
        // A pool of distinct pupils made up front keeps the generator's own cost out of
        // the figure; the cells stay as varied as a real year group's.
        std::vector<std::array<verdaxo::Text, 13>> pool;
        for (std::uint64_t index = 1; index <= std::min<std::uint64_t>(count, 1024); ++index) {
            pool.push_back(verdaxo::bench::makeSyntheticPupil(seed, index).expectedColumns);
        }
        verdaxo::ClassStatistics statistics;
        verdaxo::PupilCards cards;
        verdaxo::PupilRow pupil;
        int row = 5;
        for (std::uint64_t index = 0; index < count; ++index, ++row) {
            const auto& columns = pool[index % pool.size()];
            for (int column = 1; column <= 13; ++column) {
                sheet.writeDataCell(row, column, columns[column - 1]);
                pupil[column - 1] = columns[column - 1];
            }
            statistics.addPupil(pupil);
            cards.addPupil(pupil);
        }
        sheet.writeFooter(row);
        sheet.writeStatistics(statistics);
        sheet.writeCards(cards, statistics);
        office.finishWorkbook();
    } catch (const std::exception& failure) {
        std::cerr << "write_cells: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
