#pragma once
// What one reading of a result file produced: the columns in the order they were
// handed over, and how the reading ended. Two readers of the same bytes must agree.

#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/text.h"

namespace verdaxo::fuzz {

enum class Ending { complete, integerFailure, missingMarker, brokenEncoding, otherFailure };

struct ReadOutcome {
    std::vector<std::pair<int, Text>> columns;
    Ending ending = Ending::complete;
    std::string message;  // what() of the failure, empty when complete

    bool operator==(const ReadOutcome&) const = default;
};

// Runs `read(consumer)` and records what it delivered and how it ended. Only the
// product's own failure types are caught: anything else escapes as a finding.
template <typename Read>
ReadOutcome observe(Read&& read) {
    ReadOutcome outcome;
    try {
        read([&outcome](int column, const Text& text) {
            outcome.columns.emplace_back(column, text);
        });
    } catch (const IntegerConversionError& error) {
        outcome.ending = Ending::integerFailure;
        outcome.message = error.what();
    } catch (const MissingMarkerError& error) {
        outcome.ending = Ending::missingMarker;
        outcome.message = error.what();
    } catch (const BrokenEncodingError& error) {
        outcome.ending = Ending::brokenEncoding;
        outcome.message = error.what();
    } catch (const Failure& error) {
        outcome.ending = Ending::otherFailure;
        outcome.message = error.what();
    }
    return outcome;
}

}  // namespace verdaxo::fuzz
