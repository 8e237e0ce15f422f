#pragma once
// The sample workbooks' content, written through any office: the rows are restated
// in expected_summary.py; keep the two in step.

#include <array>
#include <string>

#include "summary/summary_sheet.h"

namespace verdaxo::samples {

inline Text number(int value) { return verdaxo::fromUtf8(std::to_string(value)); }

// Pupil i of the "one" and "ten" workbooks.
inline std::array<Text, 13> pupil(int i) {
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
inline std::array<Text, 13> hostilePupil() {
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

// The heading, `files` pupils (or one hostile row) and the footer, as a run writes them.
inline void writeSample(SummarySheet& sheet, const Text& title, int files, bool hostile) {
    sheet.startSheet(title);
    for (int i = 0; i < files; ++i) {
        const auto values = hostile ? hostilePupil() : pupil(i);
        for (int column = 1; column <= 13; ++column) {
            sheet.writeDataCell(5 + i, column, values[column - 1]);
        }
    }
    sheet.writeFooter(5 + files);
}

// name, heading, pupils, hostile
struct Sample {
    const char* name;
    Text title;
    int files;
    bool hostile;
};
inline const std::array<Sample, 4> kSamples = {{
    {"none", u"", 0, false},
    {"one", u"Итоги 9А класса", 1, false},
    {"ten", u" Итоги  параллели ", 10, false},
    {"hostile", u"{скрыто}", 1, true},
}};

}  // namespace verdaxo::samples
