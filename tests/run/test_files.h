#pragma once
// Files for the run's tests: a temporary folder that removes itself
// (tests/support/scratch_folder.h), result files made from a well-formed template, and
// the number of open descriptors of this process.

#include <string>

#include "tests/support/scratch_folder.h"

namespace verdaxo::test {

// The parts of a result file the tests vary (UTF-8); the rest is a fixed, valid file.
struct PupilFile {
    std::string surname = "пРИМЕРОВА";
    std::string schoolClass = "9Б";
    std::string firstScore = "15";  // the text after "Шкала 1 - "
    std::string analyticity = "62";
};

// The file in Windows-1251 with CRLF line ends. Its row reads: class, surname in name
// case, "Анна", "Сергеевна", "информатика", "С", "с-г", analyticity, "48", "С", "70",
// "55", "информатика, экономика,техника".
std::string resultFileBytes(const PupilFile& pupil = {});

// The descriptors (handles on Windows) this process has open: entries of /proc/self/fd.
int openDescriptorCount();

}  // namespace verdaxo::test
