#pragma once
// The class at a glance, gathered pupil by pupil as the summary's rows are written:
// how the codes of three columns spread, which fields are recommended most, how
// often the desired field is among them, and each class's averages. Only counts and
// sums are kept (one entry per distinct code, field and class), never the pupils.
//
// Cells are taken as typed input leaves them (office/typed_input.h) and compared as
// an office compares them in a formula: a number never equals a text, texts compare
// with letter case ignored (summary/letter_case.h). Every count below is what the
// statistics sheet's formulas give when an office computes them.

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/text.h"
#include "summary/summary_layout.h"

namespace verdaxo {

// A pupil's row: the texts written into the summary's cells, by column from 1 (at
// index 0); a column the result file left out is empty.
using PupilRow = std::array<Text, kSummaryColumns>;

// How many pupils show each code of a legend group, in the legend's order, and how
// many show a value that is none of them ("другое"; empty cells count nowhere).
struct CodeCounts {
    std::vector<int> codes;
    int other = 0;
};

// A recommended field as first written (trimmed) and the pupils it is recommended to.
struct FieldCount {
    Text field;
    int pupils = 0;
};

// A class: its cell as the first of its pupils had it, and its pupils' averages of
// the four percentage columns (nothing where none of them has a number there).
struct ClassAverages {
    enum class Label { Empty, Number, Text };
    Label label = Label::Empty;
    double number = 0;  // Label::Number
    Text text;          // Label::Text: as written; Label::Number: the text typed
    int pupils = 0;
    std::array<std::optional<double>, kPercentageColumns.size()> averages;
};

class ClassStatistics {
  public:
    void addPupil(const PupilRow& row);

    int pupils() const { return pupils_; }
    // For each of kLegendGroups, in its order.
    const std::array<CodeCounts, kLegendGroups.size()>& codeCounts() const { return codeCounts_; }
    // Most pupils first; fields recommended to as many pupils keep the order in which
    // they first appeared.
    std::vector<FieldCount> recommendedFields() const;
    // Pupils whose desired field (column 5, trimmed) is one of their recommended fields.
    int desiredAmongRecommended() const { return desiredAmongRecommended_; }
    // As a person sorts classes, by the text each shows: by number, then letter
    // ("9А", "9Б", "10А", "10Б"; letter case ignored, runs of digits by their value),
    // labels without a leading number after those with one, pupils without a class
    // (together as one class with an empty label) last; labels that compare equal
    // ("9А" and "9 А") keep the order in which they first appeared.
    std::vector<ClassAverages> classes() const;

  private:
    struct ClassSums {
        ClassAverages averages;  // label and pupils
        std::array<double, kPercentageColumns.size()> sums{};
        std::array<long long, kPercentageColumns.size()> numbers{};
    };

    int pupils_ = 0;
    std::array<CodeCounts, kLegendGroups.size()> codeCounts_{};
    std::vector<FieldCount> fields_;                 // in order of first appearance
    std::unordered_map<Text, std::size_t> fieldAt_;  // lower-cased field -> index
    int desiredAmongRecommended_ = 0;
    std::vector<ClassSums> classes_;                 // in order of first appearance
    std::unordered_map<Text, std::size_t> classAt_;  // class key -> index
};

// Column 13's text split at commas, each piece trimmed of blanks (spaces, tabs and
// no-break spaces); empty pieces are dropped, and so is a piece equal to an earlier
// one with letter case ignored.
std::vector<Text> splitFields(TextView text);

}  // namespace verdaxo
