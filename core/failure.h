#pragma once
// Failures are exceptions that carry the message the user sees (UTF-8 in what()).

#include <stdexcept>
#include <string>

namespace verdaxo {

class Failure : public std::runtime_error {
  public:
    explicit Failure(const std::string& utf8Message) : std::runtime_error(utf8Message) {}
};

// A number field that is not an integer: "'%s' is not a valid integer value".
class IntegerConversionError : public Failure {
  public:
    using Failure::Failure;
};

// A section marker that never comes before the end of the file.
class MissingMarkerError : public Failure {
  public:
    using Failure::Failure;
};

// A UTF-16 result file that is not whole: an odd number of bytes, or a surrogate without
// its other half.
class BrokenEncodingError : public Failure {
  public:
    using Failure::Failure;
};

}  // namespace verdaxo
