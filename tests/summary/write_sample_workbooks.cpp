// Writes the sample workbooks that the round-trip tests read back with other
// programs: through SummarySheet and XlsxFileOffice, as a run does.
//   write_sample_workbooks OUTPUT_FOLDER
// The rows are restated in expected_summary.py; keep the two in step.
#include <sys/stat.h>

#include <array>
#include <exception>
#include <iostream>
#include <string>

#include "summary/summary_sheet.h"
#include "summary/xlsx_file_office.h"

namespace {

using verdaxo::Text;

Text number(int value) { return verdaxo::fromUtf8(std::to_string(value)); }

// Pupil i of the "one" and "ten" workbooks.
std::array<Text, 13> pupil(int i) {
    return {u"9А",
            u"Фамилия" + number(i),
            u"Имя",
            u"Отчество",
            u"Медицина",
            u"Х",
            u"е-н",
            number(10 * (i + 1)),
            i % 2 == 0 ? u" 7,5 " : u"+12.5",
            u"Р",
            i == 0 ? u"н/д" : u"50",
            i % 2 == 0 ? u"007" : u"1e3",
            i == 3 ? u"Биология, химия, медицина, фармацевтика, ветеринария" : u"Биология, химия"};
}

// Texts that must arrive as typed, never as formulas, and never break the file.
std::array<Text, 13> hostilePupil() {
    return {u"=HYPERLINK(\"x\")",
            u"@x",
            u"+1+2",
            u"-A1",
            Text(u"a\x01"
                 u"b\rc\td\ne\x1f\uFFFE"
                 u"f"),
            Text(40000, u'ж'),
            u"_x0041_",
            u"   ",
            u"",
            u"Ёё",
            u" -3 ",
            u"1.2.3",
            Text(u"😀") + char16_t(0xD800) + u"ё"};
}

void write(const std::string& path, const Text& title, int files, bool hostile) {
    verdaxo::XlsxFileOffice office([&] { return path; });
    verdaxo::SummarySheet sheet(office);
    sheet.startSheet(title);
    for (int i = 0; i < files; ++i) {
        const auto values = hostile ? hostilePupil() : pupil(i);
        for (int column = 1; column <= 13; ++column) {
            sheet.writeDataCell(5 + i, column, values[column - 1]);
        }
    }
    sheet.writeFooter(5 + files);
    office.finishWorkbook();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_sample_workbooks OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0777);
    try {
        write(folder + "/none.xlsx", u"", 0, false);
        write(folder + "/one.xlsx", u"Итоги 9А класса", 1, false);
        write(folder + "/ten.xlsx", u" Итоги  параллели ", 10, false);
        write(folder + "/hostile.xlsx", u"{скрыто}", 1, true);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    }
    return 0;
}
