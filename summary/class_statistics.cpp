#include "summary/class_statistics.h"

#include <algorithm>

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

const Text& cellText(const PupilRow& row, int column) {
    return row[static_cast<std::size_t>(column - 1)];
}

}  // namespace

std::vector<Text> splitFields(TextView text) {
    std::vector<Text> fields;
    std::vector<Text> lowered;
    while (true) {
        const std::size_t comma = text.find(u',');
        const TextView piece = trimmed(text.substr(0, comma));
        if (!piece.empty()) {
            Text key = lowerCase(piece);
            if (std::find(lowered.begin(), lowered.end(), key) == lowered.end()) {
                lowered.push_back(std::move(key));
                fields.emplace_back(piece);
            }
        }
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

    const std::vector<Text> fields =
        splitFields(shownValue(typedInput(cellText(row, kRecommendedFieldsColumn))));
    const Text desired =
        lowerCase(trimmed(shownValue(typedInput(cellText(row, kDesiredFieldColumn)))));
    bool desiredFound = false;
    for (const Text& field : fields) {
        Text key = lowerCase(field);
        if (!desired.empty() && key == desired) desiredFound = true;
        const auto [at, added] = fieldAt_.try_emplace(std::move(key), fields_.size());
        if (added) fields_.push_back({field, 0});
        ++fields_[at->second].pupils;
    }
    if (desiredFound) ++desiredAmongRecommended_;

    const CellInput classCell = typedInput(cellText(row, kClassColumn));
    const auto [at, added] = classAt_.try_emplace(classKey(classCell), classes_.size());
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
    std::vector<ClassAverages> result;
    result.reserve(classes_.size());
    for (const ClassSums& sums : classes_) {
        ClassAverages& averages = result.emplace_back(sums.averages);
        for (std::size_t i = 0; i < kPercentageColumns.size(); ++i) {
            if (sums.numbers[i] > 0) {
                averages.averages[i] = sums.sums[i] / static_cast<double>(sums.numbers[i]);
            }
        }
    }
    return result;
}

}  // namespace verdaxo
