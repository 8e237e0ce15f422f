/*
 * Turns pupils' rows into running counts and sums, and into sorted results on request. addPupil
 * reads each cell as typed input, finds the entry for its code, field or class, and adds to it;
 * hash maps lead from a normalised key to an index in a vector that keeps the order of first
 * appearance. Sorting and division wait until recommendedFields() or classes() is called, so these
 * can be called between pupils and leave the totals untouched. The free functions at the end of
 * the chain, such as classKeyOf and recommendedFieldsOf, give the cards the same reading of a
 * cell.
 */
#include "summary/class_statistics.h"

#include <algorithm>
#include <unordered_set>

#include "office/typed_input.h"
#include "summary/letter_case.h"

namespace verdaxo {
namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }

TextView trimmed(TextView text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// What a cell shows, for the columns read as texts: its text, or its number as shown.
Text shownValue(const CellInput& cell) {
    switch (cell.kind) {
        case CellInput::Kind::Number:
            return shownNumber(cell.number);
        case CellInput::Kind::Text:
            return cell.text;
        case CellInput::Kind::Empty:
            break;
    }
    return {};
}

// Equal keys for cells an office finds equal.
Text classKey(const CellInput& cell) {
    // The leading letter keeps the kinds apart, so a number and a text made of the same digits are
    // two classes. "9А" and "9а" both become "t9а" and share one.
    switch (cell.kind) {
        case CellInput::Kind::Number:
            return u"n" + shownNumber(cell.number);
        case CellInput::Kind::Text:
            return u"t" + lowerCase(cell.text);
        case CellInput::Kind::Empty:
            break;
    }
    return u"e";
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Letters in their alphabet's order: "ё" right after "е", the rest by code.
unsigned letterWeight(char16_t c) {
    // Doubling the codes leaves a free odd place after every letter: "е" weighs 2154, "ё" 2155 and
    // "ж" 2156. By its bare code "ё" would come after "я". Only the small letter is handled, so
    // the text must be lower-cased first.
    return c == u'ё' ? 2u * u'е' + 1u : 2u * static_cast<unsigned>(c);
}

// A class label as a person compares it: run by run of its text (blanks only part
// runs), a run of digits by its number and before any other run, other runs letter
// by letter with letter case ignored; a label that is the start of another comes
// first. So "9А" < "9Б" < "10А" < "10Б", "10" < "10А", and labels with no number
// come after every one that starts with one. Returns <0, 0 or >0.
int compareClassLabels(TextView leftLabel, TextView rightLabel) {
    const Text left = lowerCase(leftLabel);
    const Text right = lowerCase(rightLabel);
    std::size_t i = 0;
    std::size_t j = 0;
    // Every pass takes one run from both labels, and a run holds at least one character, so the
    // loop ends. For "9А" and "9 Б" the first pass finds the nines equal and the second decides by
    // the letters.
    while (true) {
        while (i < left.size() && isBlank(left[i])) ++i;
        while (j < right.size() && isBlank(right[j])) ++j;
        // Gives 0 when both labels are used up, -1 when only the left one is and 1 when only the
        // right one is.
        if (i == left.size() || j == right.size())
            return (i == left.size() ? 0 : 1) - (j == right.size() ? 0 : 1);
        const bool leftDigits = isDigit(left[i]);
        if (leftDigits != isDigit(right[j])) return leftDigits ? -1 : 1;
        const auto runEnd = [&](const Text& text, std::size_t at) {
            while (at < text.size() && !isBlank(text[at]) && isDigit(text[at]) == leftDigits) ++at;
            return at;
        };
        const std::size_t leftEnd = runEnd(left, i);
        const std::size_t rightEnd = runEnd(right, j);
        if (leftDigits) {
            // By value, however many digits: without leading zeros, longer is larger.
            while (i + 1 < leftEnd && left[i] == u'0') ++i;
            while (j + 1 < rightEnd && right[j] == u'0') ++j;
            // "9" against "10" is decided here by one digit against two. "007" and "7" are both
            // down to one digit and go on to the loop below. Nothing is converted to an integer,
            // so a long run cannot overflow.
            if (leftEnd - i != rightEnd - j) return leftEnd - i < rightEnd - j ? -1 : 1;
        }
        for (; i < leftEnd && j < rightEnd; ++i, ++j) {
            const unsigned a = leftDigits ? left[i] : letterWeight(left[i]);
            const unsigned b = leftDigits ? right[j] : letterWeight(right[j]);
            if (a != b) return a < b ? -1 : 1;
        }
        // Only runs of letters can differ in length here, and the shorter one is the start of the
        // longer: "а" comes before "аб".
        if (i != leftEnd || j != rightEnd) return i == leftEnd ? -1 : 1;
    }
}

// The text a class shows in its cell: what its order goes by.
Text shownLabel(const ClassAverages& label) {
    return label.label == ClassAverages::Label::Number ? shownNumber(label.number) : label.text;
}

const Text& cellText(const PupilRow& row, int column) {
    return row[static_cast<std::size_t>(column - 1)];
}

bool desiredAmong(const PupilRow& row, const std::vector<Text>& fields) {
    const Text desired =
        lowerCase(trimmed(shownValue(typedInput(cellText(row, kDesiredFieldColumn)))));
    // An empty desired field matches nothing. The fields come from splitFields already trimmed, so
    // only their letter case is evened out here.
    return !desired.empty() && std::any_of(fields.begin(), fields.end(), [&](const Text& field) {
        return lowerCase(field) == desired;
    });
}

}  // namespace

std::vector<Text> recommendedFieldsOf(const PupilRow& row) {
    return splitFields(shownValue(typedInput(cellText(row, kRecommendedFieldsColumn))));
}

bool desiredIsRecommended(const PupilRow& row) {
    return desiredAmong(row, recommendedFieldsOf(row));
}

Text classKeyOf(TextView classCell) { return classKey(typedInput(classCell)); }

std::vector<Text> splitFields(TextView text) {
    std::vector<Text> fields;
    std::unordered_set<Text> lowered;  // a text of thousands of fields stays quick
    while (true) {
        // Without a comma left, substr takes the whole rest and the loop ends after it. "A, b,,a"
        // gives the pieces "A", "b", an empty one and "a"; the last two are dropped, leaving "A"
        // and "b" as first spelled.
        const std::size_t comma = text.find(u',');
        const TextView piece = trimmed(text.substr(0, comma));
        if (!piece.empty() && lowered.insert(lowerCase(piece)).second) fields.emplace_back(piece);
        if (comma == TextView::npos) break;
        text.remove_prefix(comma + 1);
    }
    return fields;
}

void ClassStatistics::addPupil(const PupilRow& row) {
    ++pupils_;

    for (std::size_t group = 0; group < kLegendGroups.size(); ++group) {
        const LegendGroup& legend = kLegendGroups[group];
        CodeCounts& counts = codeCounts_[group];
        // Done before the check for an empty cell, so after the first pupil there is a count for
        // every code, even one nobody shows. Before any pupil is added, codes is empty.
        counts.codes.resize(legend.codes.size());
        const CellInput cell = typedInput(cellText(row, legend.column));
        if (cell.kind == CellInput::Kind::Empty) continue;
        const auto code =
            std::find_if(legend.codes.begin(), legend.codes.end(), [&](const LegendCode& c) {
                return cell.kind == CellInput::Kind::Text && equalIgnoringCase(cell.text, c.code);
            });
        if (code == legend.codes.end()) {
            ++counts.other;
        } else {
            ++counts.codes[static_cast<std::size_t>(code - legend.codes.begin())];
        }
    }

    const std::vector<Text> fields = recommendedFieldsOf(row);
    for (const Text& field : fields) {
        // The current size is the index the new entry gets, so it must be taken before push_back.
        // One pupil adds at most 1 to a field, since splitFields has removed the repeats.
        const auto [at, added] = fieldAt_.try_emplace(lowerCase(field), fields_.size());
        if (added) fields_.push_back({field, 0});
        ++fields_[at->second].pupils;
    }
    if (desiredAmong(row, fields)) ++desiredAmongRecommended_;

    const CellInput classCell = typedInput(cellText(row, kClassColumn));
    const auto [at, added] = classAt_.try_emplace(classKey(classCell), classes_.size());
    // Only the first pupil of a class sets its label; later spellings just count. An empty cell
    // keeps the default label, Empty.
    if (added) {
        ClassSums& sums = classes_.emplace_back();
        ClassAverages& label = sums.averages;
        if (classCell.kind == CellInput::Kind::Number) {
            label.label = ClassAverages::Label::Number;
            label.number = classCell.number;
            label.text = cellText(row, kClassColumn);
        } else if (classCell.kind == CellInput::Kind::Text) {
            label.label = ClassAverages::Label::Text;
            label.text = classCell.text;
        }
    }
    ClassSums& sums = classes_[at->second];
    ++sums.averages.pupils;
    for (std::size_t i = 0; i < kPercentageColumns.size(); ++i) {
        const CellInput cell = typedInput(cellText(row, kPercentageColumns[i]));
        // Texts and empty cells add to neither the sum nor the divisor, as in an office's AVERAGE:
        // 40, an empty cell and 60 give 100 / 2 = 50.
        if (cell.kind != CellInput::Kind::Number) continue;
        sums.sums[i] += cell.number;
        ++sums.numbers[i];
    }
}

std::vector<FieldCount> ClassStatistics::recommendedFields() const {
    std::vector<FieldCount> sorted = fields_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FieldCount& a, const FieldCount& b) { return a.pupils > b.pupils; });
    return sorted;
}

std::vector<ClassAverages> ClassStatistics::classes() const {
    // Sorts pointers to avoid moving whole entries and to leave classes_ in place, as classAt_
    // holds indexes into it.
    std::vector<const ClassSums*> sorted;
    sorted.reserve(classes_.size());
    for (const ClassSums& sums : classes_) sorted.push_back(&sums);
    std::stable_sort(sorted.begin(), sorted.end(), [](const ClassSums* a, const ClassSums* b) {
        const bool aEmpty = a->averages.label == ClassAverages::Label::Empty;
        const bool bEmpty = b->averages.label == ClassAverages::Label::Empty;
        // Two empty labels must compare as equal, so this gives false for both orders;
        // std::stable_sort needs a consistent ordering.
        if (aEmpty || bEmpty) return !aEmpty && bEmpty;
        return compareClassLabels(shownLabel(a->averages), shownLabel(b->averages)) < 0;
    });
    std::vector<ClassAverages> result;
    result.reserve(classes_.size());
    for (const ClassSums* sumsAt : sorted) {
        const ClassSums& sums = *sumsAt;
        ClassAverages& averages = result.emplace_back(sums.averages);
        for (std::size_t i = 0; i < kPercentageColumns.size(); ++i) {
            // Without a number the average stays unset, which the cards turn into the division
            // error.
            if (sums.numbers[i] > 0) {
                averages.averages[i] = sums.sums[i] / static_cast<double>(sums.numbers[i]);
            }
        }
    }
    return result;
}

}  // namespace verdaxo
