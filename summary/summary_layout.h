#pragma once
// Where the summary sheet keeps what: its name, its columns and the codes its legend
// explains. Shared by the summary and everything that reads from it.

#include <array>
#include <span>

#include "core/text.h"

namespace verdaxo {

inline constexpr TextView kSummarySheetName = u"Сводка";
// The run's heading, D2.
inline constexpr int kHeadingRow = 2;
inline constexpr int kHeadingColumn = 4;
inline constexpr int kSummaryHeaderRow = 4;
// The row of the first pupil; the header row is the one above it.
inline constexpr int kFirstDataRow = 5;
inline constexpr int kSummaryColumns = 13;  // A to M

// The averages row stands so far below the first row under the data.
inline constexpr int kAveragesOffset = 2;
// Averages show one decimal, wherever they stand (the summary, its statistics, the cards).
inline constexpr TextView kAverageFormat = u"0.0";

// The columns by their meaning.
inline constexpr int kClassColumn = 1;
inline constexpr int kDesiredFieldColumn = 5;
inline constexpr int kTemperamentColumn = 6;
inline constexpr int kPersonalityTypeColumn = 7;
inline constexpr int kAnalyticityColumn = 8;
inline constexpr int kCreativityColumn = 9;
inline constexpr int kSocialOrientationColumn = 10;
inline constexpr int kSelfEsteemColumn = 11;
inline constexpr int kSelfControlColumn = 12;
inline constexpr int kRecommendedFieldsColumn = 13;

// The four columns of percentages, which the averages row averages.
inline constexpr std::array<int, 4> kPercentageColumns = {kAnalyticityColumn, kCreativityColumn,
                                                          kSelfEsteemColumn, kSelfControlColumn};

inline constexpr std::array<TextView, kSummaryColumns> kColumnTitles = {
    u"Класс",
    u"Фамилия",
    u"Имя",
    u"Отчество",
    u"Жел. область",
    u"Темперамент",
    u"Тип личности",
    u"Аналитичность,%",
    u"Креативность,%",
    u"Соц. направленность",
    u"Самоуважение,%",
    u"Самоконтроль,%",
    u"Рек. области",
};

// A code of a column and what it stands for, as the legend gives them.
struct LegendCode {
    TextView code;
    TextView meaning;
};

inline constexpr std::array<LegendCode, 5> kTemperamentCodes = {{
    {u"Х", u"Холерический"},
    {u"Ф", u"Флегматический"},
    {u"С", u"Сангвинический"},
    {u"М", u"Меланхолический"},
    {u"А", u"Амбивертный"},
}};
inline constexpr std::array<LegendCode, 3> kPersonalityTypeCodes = {{
    {u"е-н", u"естественно-научный"},
    {u"с-г", u"социально-гуманитарный"},
    {u"ф-м", u"физико-математический"},
}};
inline constexpr std::array<LegendCode, 4> kSocialOrientationCodes = {{
    {u"Р", u"Реалистический"},
    {u"С", u"Социальный"},
    {u"П", u"Предприимчивый"},
    {u"А", u"Артистический"},
}};

// One group of the legend: its title (as the summary's column title it explains,
// with a colon), its column and its codes.
struct LegendGroup {
    TextView title;
    int column;
    std::span<const LegendCode> codes;
};
inline constexpr std::array<LegendGroup, 3> kLegendGroups = {{
    {u"Темперамент:", kTemperamentColumn, kTemperamentCodes},
    {u"Тип личности:", kPersonalityTypeColumn, kPersonalityTypeCodes},
    {u"Соц. направленность:", kSocialOrientationColumn, kSocialOrientationCodes},
}};

}  // namespace verdaxo
