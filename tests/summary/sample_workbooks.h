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
            i == 3 ? u"Биология, химия, медицина, фармацевтика, ветеринария, экология, генетика, "
                     u"биотехнология"
                   : u"Биология, химия"};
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

// A class whose texts look like criteria, wildcards and formulas, with classes that
// an office finds equal ("9" and "09", "9А" and "9а") and apart ("0" and none).
inline const std::array<std::array<Text, 13>, 9> kClass = {{
    {u"9А", u"Иванов", u"Иван", u"Ильич", u"Медицина", u"Х", u"е-н", u"80", u"70", u"Р", u"60",
     u"50", u"Медицина, биология"},
    {u"9а", u"Петрова", u"Анна", u"", u"медицина", u"х", u"Е-Н", u"60", u"н/д", u"С", u"40", u"30",
     u"БИОЛОГИЯ , химия,, медицина"},
    {u"9", u"Сидоров", u"Пётр", u"", u"Право", u"*", u"?", u"90", u"<5", u"~", u"=0", u"20",
     u"Право, *, ?, право"},
    {u"09", u"Орлов", u"Олег", u"", u"", u"=Х", u"ф-м", u"70", u"80", u"А", u"100", u"90", u"~"},
    {u"", u"Без", u"Класса", u"", u"Химия", u"М", u"с-г", u"", u"55", u"Р", u"45", u"35", u"химия"},
    {u"<5", u"Кузнецова", u"Мария", u"", u"=A1", u"Ф", u"<>", u"40", u"60", u"=0", u"20", u"10",
     u"Право"},
    {u"0", u"Нулев", u"Ноль", u"", u"Медицина", u"С", u"с-г", u"30", u"30", u"С", u"30", u"30",
     u"Медицина"},
    {u"*", u"Звёздочкин", u"Яков", u"", u"Биология", u"А", u"=\"е-н\"", u"=1+1", u"50", u"П", u"50",
     u"50", u"=HYPERLINK(\"x\"), биология"},
    {u"9А", u"Смирнов", u"Павел", u"", u"Физика", u"ф", u"ф-м", u"100", u"90", u"п", u"80", u"70",
     u"физика, математика, информатика, инженерия, архитектура, дизайн, экономика, право, "
     u"медицина, биология, химия"},
}};

// The heading, `files` pupils (one hostile row, or the class above) and the footer,
// then the statistics sheet and the cards, as a run writes them.
inline void writeSample(SummarySheet& sheet, const Text& title, int files, bool hostile,
                        bool wholeClass = false) {
    ClassStatistics statistics;
    PupilCards cards;
    sheet.startSheet(title);
    for (int i = 0; i < files; ++i) {
        const auto values = wholeClass ? kClass[static_cast<std::size_t>(i)]
                            : hostile  ? hostilePupil()
                                       : pupil(i);
        PupilRow row;
        for (int column = 1; column <= 13; ++column) {
            sheet.writeDataCell(5 + i, column, values[column - 1]);
            row[column - 1] = values[column - 1];
        }
        statistics.addPupil(row);
        cards.addPupil(row);
    }
    sheet.writeFooter(5 + files);
    sheet.writeStatistics(statistics);
    sheet.writeCards(cards, statistics);
}

// name, heading, pupils, hostile, the whole class
struct Sample {
    const char* name;
    Text title;
    int files;
    bool hostile;
    bool wholeClass;
};
inline const std::array<Sample, 5> kSamples = {{
    {"none", u"", 0, false, false},
    {"one", u"Итоги 9А класса", 1, false, false},
    {"ten", u" Итоги  параллели ", 10, false, false},
    {"hostile", u"{скрыто}", 1, true, false},
    {"class", u"Классы", static_cast<int>(kClass.size()), false, true},
}};

}  // namespace verdaxo::samples
