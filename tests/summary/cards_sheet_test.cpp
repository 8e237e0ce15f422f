// The pupils' cards on the in-memory office: what each card shows, the formulas that
// follow the summary, the bar, the pages and the bound.

#include "summary/cards_sheet.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "sample_workbooks.h"
#include "tests/support/memory_office.h"
#include "tests/support/recording_office.h"

namespace verdaxo {
namespace {

// A run of `pupils` through the sheet, a card for at most `mostCards` of them.
const MemorySheet& writeRun(MemoryOffice& office, const Text& title,
                            const std::vector<PupilRow>& pupils, int mostCards = kMostCards) {
    SummarySheet sheet(office);
    sheet.startSheet(title);
    ClassStatistics statistics;
    PupilCards cards(mostCards);
    int row = 5;
    for (const PupilRow& pupil : pupils) {
        for (int column = 1; column <= 13; ++column) {
            sheet.writeDataCell(row, column, pupil[static_cast<std::size_t>(column - 1)]);
        }
        statistics.addPupil(pupil);
        cards.addPupil(pupil);
        ++row;
    }
    sheet.writeFooter(row);
    sheet.writeStatistics(statistics);
    sheet.writeCards(cards, statistics);
    EXPECT_EQ(office.lastWorkbook().sheetCount(), 3);
    return office.lastWorkbook().sheet(2);
}

std::vector<PupilRow> theClass() { return {samples::kClass.begin(), samples::kClass.end()}; }

TEST(CardsSheet, EachCardShowsItsPupilTheLegendAndTheAverages) {
    MemoryOffice office;
    const MemorySheet& cards = writeRun(office, u"Классы", theClass());
    EXPECT_EQ(cards.sheetName(), Text(u"Карточки"));
    // The first card: Иванов of 9А, whose class takes in "9а" (Петрова) and Смирнов.
    EXPECT_EQ(cards.textAt(1, 1), u"Классы");
    EXPECT_EQ(cards.textAt(2, 1), u"Иванов");
    EXPECT_EQ(cards.textAt(2, 2), u"Иван");
    EXPECT_EQ(cards.textAt(2, 3), u"Ильич");
    EXPECT_EQ(cards.textAt(2, 4), u"9А");
    EXPECT_EQ(cards.textAt(4, 1), u"Желаемая область:");
    EXPECT_EQ(cards.textAt(4, 2), u"Медицина");
    EXPECT_EQ(cards.textAt(5, 2), u"да");
    EXPECT_EQ(cards.textAt(7, 1), u"Темперамент:");
    EXPECT_EQ(cards.textAt(7, 2), u"Х");
    EXPECT_EQ(cards.textAt(7, 3), u"— Холерический");
    EXPECT_EQ(cards.textAt(8, 3), u"— естественно-научный");
    EXPECT_EQ(cards.textAt(9, 3), u"— Реалистический");
    EXPECT_EQ(cards.textAt(11, 3), u"Среднее по классу");
    EXPECT_EQ(cards.textAt(12, 1), u"Аналитичность,%");
    EXPECT_EQ(cards.numberAt(12, 2), 80);
    EXPECT_EQ(cards.numberAt(12, 3), 80);                 // (80 + 60 + 100) / 3
    EXPECT_DOUBLE_EQ(*cards.numberAt(12, 4), 470.0 / 7);  // the seven numbers of H
    EXPECT_DOUBLE_EQ(*cards.numberAt(13, 4), 435.0 / 7);  // I without "н/д", "<5"
    EXPECT_EQ(cards.numberAt(12, 5), 80);                 // the bar
    EXPECT_EQ(cards.textAt(17, 1), u"Рекомендуемые области:");
    EXPECT_EQ(cards.textAt(18, 1), u"Медицина");
    EXPECT_EQ(cards.textAt(19, 1), u"биология");
    EXPECT_EQ(cards.cell(20, 1), nullptr);

    // The second card, from row 21: Петрова, no patronymic, a class average over 9А,
    // a creativity "н/д" with no bar, her desired field among hers in another case.
    EXPECT_EQ(cards.textAt(22, 1), u"Петрова");
    EXPECT_EQ(cards.textAt(22, 3), u"");
    EXPECT_EQ(cards.textAt(25, 2), u"да");
    EXPECT_EQ(cards.textAt(27, 3), u"— Холерический");  // "х"
    EXPECT_EQ(cards.textAt(33, 2), u"н/д");
    EXPECT_EQ(cards.textAt(33, 5), u"");
    EXPECT_EQ(cards.numberAt(33, 3), 80);  // (70 + 90) / 2

    // Сидоров: codes the legend does not know; Орлов, no desired field.
    EXPECT_EQ(cards.textAt(42 + 4, 2), u"да");
    EXPECT_EQ(cards.textAt(63 + 4, 2), u"нет");
    EXPECT_EQ(cards.textAt(42 + 6, 2), u"*");
    EXPECT_EQ(cards.cell(42 + 6, 3), nullptr);
    EXPECT_EQ(cards.cell(42 + 7, 3), nullptr);
}

TEST(CardsSheet, WhatRepeatsTheSummaryIsAFormulaOnItsCell) {
    MemoryOffice office;
    const MemorySheet& cards = writeRun(office, u"Классы", theClass());
    const auto formula = [&](int row, int column) {
        const MemoryCell* cell = cards.cell(row, column);
        EXPECT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, MemoryCell::Kind::InvariantFormula) << row << "," << column;
        return cell->text;
    };
    EXPECT_EQ(formula(1, 1), u"=IF(ISBLANK('Сводка'!$D$2),\"\",'Сводка'!$D$2)");
    EXPECT_EQ(formula(22, 1), u"=IF(ISBLANK('Сводка'!$B$6),\"\",'Сводка'!$B$6)");
    EXPECT_EQ(formula(22, 4), u"=IF(ISBLANK('Сводка'!$A$6),\"\",'Сводка'!$A$6)");
    EXPECT_EQ(formula(24, 2), u"=IF(ISBLANK('Сводка'!$E$6),\"\",'Сводка'!$E$6)");
    EXPECT_EQ(formula(27, 2), u"=IF(ISBLANK('Сводка'!$F$6),\"\",'Сводка'!$F$6)");
    EXPECT_EQ(formula(35, 2), u"=IF(ISBLANK('Сводка'!$L$6),\"\",'Сводка'!$L$6)");
    // The averages row of nine pupils is row 16.
    EXPECT_EQ(formula(35, 4), u"='Сводка'!$L$16");
    EXPECT_EQ(formula(35, 5), u"=IF(ISNUMBER(B35),B35,\"\")");
    // The class's row on the statistics sheet: the class in column A, its averages in C
    // to F.
    const Text classAverage = formula(32, 3);
    const Text prefix = u"='Статистика'!$C$";
    ASSERT_EQ(classAverage.substr(0, prefix.size()), prefix);
    const int statisticsRow = std::stoi(toUtf8(classAverage.substr(prefix.size())));
    const MemorySheet& statistics = office.lastWorkbook().sheet(1);
    EXPECT_EQ(statistics.textAt(statisticsRow, 1), u"9А");
    EXPECT_EQ(statistics.numberAt(statisticsRow, 3), cards.numberAt(32, 3));
    // The legend's words and the captions are values.
    EXPECT_EQ(cards.cell(7, 3)->kind, MemoryCell::Kind::Text);
    EXPECT_EQ(cards.cell(5, 2)->kind, MemoryCell::Kind::Text);
}

TEST(CardsSheet, APagePerCardPortraitWithOneBarRuleOverEveryCard) {
    MemoryOffice office;
    const MemorySheet& cards = writeRun(office, u"", theClass());
    ASSERT_TRUE(cards.printLayout());
    const PrintLayout& layout = *cards.printLayout();
    // Nine cards of 17 rows and their fields (2, 3, 3, 1, 1, 1, 1, 2, 11), a blank
    // row between them.
    EXPECT_EQ(layout.pageBreaks, (std::vector<int>{21, 42, 63, 82, 101, 120, 139, 159}));
    EXPECT_EQ(layout.printArea.firstRow, 1);
    EXPECT_EQ(layout.printArea.lastRow, 159 + 17 + 11 - 1);
    EXPECT_EQ(layout.printArea.lastColumn, 5);
    EXPECT_FALSE(layout.page.landscape);
    EXPECT_EQ(layout.page.pagesWide, 1);
    EXPECT_EQ(layout.page.footerBeforeNumber, u"Страница ");
    EXPECT_EQ(layout.page.footerBeforeCount, u" из ");
    ASSERT_EQ(cards.dataBars().size(), 1u);
    const auto& [range, bar] = cards.dataBars().front();
    EXPECT_EQ(std::tie(range.firstRow, range.firstColumn, range.lastRow, range.lastColumn),
              std::make_tuple(1, 5, 186, 5));
    EXPECT_EQ(bar.lowest, 0);
    EXPECT_EQ(bar.highest, 100);
    EXPECT_FALSE(bar.valueShown);
    // An empty heading shows nothing, nor does a heading holding "{", not written.
    EXPECT_EQ(cards.textAt(1, 1), u"");
    MemoryOffice hidden;
    EXPECT_EQ(writeRun(hidden, u"{скрыто}", theClass()).textAt(1, 1), u"");
}

TEST(CardsSheet, BeyondTheBoundOnlyTheFirstPupilsHaveACardAndTheSheetSaysSo) {
    MemoryOffice office;
    const MemorySheet& cards = writeRun(office, u"", theClass(), 2);
    EXPECT_EQ(cards.textAt(1, 1), u"Карточки — первые 2 учеников");
    EXPECT_EQ(cards.textAt(4, 1), u"Иванов");
    EXPECT_EQ(cards.textAt(24, 1), u"Петрова");
    ASSERT_TRUE(cards.printLayout());
    EXPECT_EQ(cards.printLayout()->pageBreaks, std::vector<int>{23});
    EXPECT_EQ(cards.printLayout()->printArea.lastRow, 23 + 17 + 3 - 1);
    // The run's averages still take in every pupil.
    EXPECT_DOUBLE_EQ(*cards.numberAt(14, 4), 470.0 / 7);

    MemoryOffice none;
    const MemorySheet& empty = writeRun(none, u"", {});
    EXPECT_TRUE(empty.cells().empty());
    EXPECT_TRUE(empty.dataBars().empty());
    EXPECT_THROW(PupilCards(-1), std::invalid_argument);
}

// A pupil with fields by the thousand takes rows by the thousand: the cards stop
// where the sheet ends, below the line that says how many there are.
TEST(CardsSheet, StopWhereTheSheetEnds) {
    PupilRow many = samples::kClass[0];
    Text fields;
    for (int i = 0; i < 5000; ++i) fields += u"о" + samples::number(i) + u",";
    many[12] = fields;
    test::CallLog log;
    test::RecordingOffice office(log);
    office.keepInputs = false;  // a million rows
    SummarySheet sheet(office);
    sheet.startSheet(u"");
    ClassStatistics statistics;
    PupilCards cards;
    for (int row = 5; row < 5 + 220; ++row) {
        for (int column = 1; column <= 13; ++column) {
            sheet.writeDataCell(row, column, many[static_cast<std::size_t>(column - 1)]);
        }
        statistics.addPupil(many);
        cards.addPupil(many);
    }
    sheet.writeFooter(5 + 220);
    sheet.writeStatistics(statistics);
    sheet.writeCards(cards, statistics);
    ASSERT_EQ(office.addedSheets.size(), 2u);
    const test::RecordingSheet& written = office.addedSheets.back();
    // A card of 17 + 5000 rows and a row between: below the line and a blank row, 208
    // cards end at row 2 + 208 * 5018 - 1 = 1043745; a 209th would end beyond 1048576.
    EXPECT_EQ(written.formulas.begin()->first, std::make_pair(3, 1));
    EXPECT_EQ(written.formulas.rbegin()->first.first, 2 + 207 * 5018 + 15);
    EXPECT_EQ(written.lastInputRow, 2 + 208 * 5018 - 1);
    EXPECT_EQ(written.dataBars, 1);
}

TEST(CardsSheet, ComeAfterTheStatisticsOfTheSamePupils) {
    MemoryOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"");
    ClassStatistics statistics;
    PupilCards cards;
    statistics.addPupil({});
    cards.addPupil({});
    sheet.writeFooter(6);
    EXPECT_THROW(sheet.writeCards(cards, statistics), std::logic_error);
    sheet.writeStatistics(statistics);
    EXPECT_THROW(sheet.writeCards(PupilCards(), statistics), std::invalid_argument);
    sheet.writeCards(cards, statistics);
    EXPECT_EQ(office.lastWorkbook().sheet(2).sheetName(), Text(u"Карточки"));
}

}  // namespace
}  // namespace verdaxo
