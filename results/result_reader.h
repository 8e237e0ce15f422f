#pragma once
// The reader of one pupil's result file. It decides the file's encoding (Windows-1251,
// UTF-8 or UTF-16; results/encoding.h), walks the file once, from the first line, and
// hands the thirteen PupilResult values to the consumer in column order, each the moment
// it is complete. Failures (IntegerConversionError, MissingMarkerError,
// BrokenEncodingError, and whatever the byte source throws) pass to the caller; the
// columns delivered before stay delivered.

#include <functional>
#include <iosfwd>
#include <string_view>

#include "core/text.h"
#include "results/byte_source.h"
#include "results/pupil_result.h"

namespace verdaxo {

// Takes a column number (1 to 13) and that column's text.
using ColumnConsumer = std::function<void(int column, const Text& text)>;

void readResultFile(ByteSource& source, const ColumnConsumer& consumer);
void readResultFile(std::string_view bytes, const ColumnConsumer& consumer);
void readResultFile(std::istream& stream, const ColumnConsumer& consumer);

// Convenience for tests and tools: the whole row at once.
PupilResult readPupilResult(std::string_view bytes);

}  // namespace verdaxo
