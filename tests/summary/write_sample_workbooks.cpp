// Writes the sample workbooks that the round-trip tests read back with other
// programs: through SummarySheet and XlsxFileOffice, as a run does, each with its
// statistics sheet.
//   write_sample_workbooks OUTPUT_FOLDER
// The rows are in sample_workbooks.h; the statistics are checked by
// expected_statistics.py from the summary's cells as read back.
#include <sys/stat.h>

#include <exception>
#include <iostream>
#include <string>

#include "office/xlsx/xlsx_file_office.h"
#include "tests/summary/sample_workbooks.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_sample_workbooks OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0777);
    try {
        for (const auto& sample : verdaxo::samples::kSamples) {
            const std::string path = folder + "/" + sample.name + ".xlsx";
            verdaxo::XlsxFileOffice office([&] { return path; });
            verdaxo::SummarySheet sheet(office);
            verdaxo::samples::writeSample(sheet, sample.title, sample.files, sample.hostile,
                                          sample.wholeClass);
            office.finishWorkbook();
        }
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    }
    return 0;
}
