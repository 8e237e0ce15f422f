#pragma once
// The sheet "Карточки" behind the statistics: a printed page per pupil, the card a
// counsellor hands over at the consultation. A4 portrait, one card a page, fitted to
// the page's width, "Страница N из M" below.
//
// A card, in columns A to E: the run's heading; the pupil's surname, first name,
// patronymic and class as its title; the desired field and whether it is among the
// recommended fields ("да" or "нет", as the statistics sheet counts it); temperament,
// personality type and social orientation, each code with the legend's word for it (no
// word for a code the legend does not know, compared as the statistics sheet compares
// them); the four percentages, each beside the average of the pupil's class (on the
// statistics sheet) and of the whole run (the summary's averages row), with a bar in
// column E (one data bar rule over column E of every card); the recommended fields, a
// row each.
//
// What repeats the summary is a formula on the summary's cells with the result it has
// now, so that a correction made in the summary shows on the card (an empty cell shows
// nothing, not 0). The captions, the legend's words, whether the desired field is
// recommended and the fields themselves are values: the last two are split out of
// texts, which no formula can do. Only the first pupils up to a bound have a card; the
// sheet's first row then says how many ("Карточки — первые N учеников").

#include "office/office.h"
#include "summary/class_statistics.h"
#include "summary/pupil_cards.h"

namespace verdaxo {

inline constexpr TextView kCardsSheetName = u"Карточки";

// Where the cards find the rest of the workbook.
struct CardsSources {
    Text title;             // the run's heading, as the summary's D2 was given it
    int firstClassRow = 0;  // of the statistics sheet's classes table (statistics_sheet.h)
};

// Adds the sheet behind the statistics sheet of the workbook added last, whose summary
// holds cards.pupils() data rows from row 5 and statistics of the same pupils.
void writeCardsSheet(OfficeApplication& office, const PupilCards& cards,
                     const ClassStatistics& statistics, const CardsSources& sources);

}  // namespace verdaxo
