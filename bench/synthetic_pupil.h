#pragma once
// Realistic, made-up pupils for benchmarks: the result file a testing program would
// leave for each (Windows-1251, CRLF) and the summary row a correct reader makes of it.
// Everything is a pure function of (seed, index), so the generator, the cell writer and
// the benchmarks see the same pupils whatever order they ask in, on any platform.

#include <array>
#include <cstdint>
#include <string>

#include "core/text.h"

namespace verdaxo::bench {

// One pupil's file as written by the testing program.
struct SyntheticPupil {
    // "Фамилия_Имя_000042.txt" (UTF-8), as schools name the files; the index keeps
    // namesakes apart.
    std::string fileName;
    std::string fileBytes;  // Windows-1251, CRLF line ends
    // The thirteen values of the summary row, column 1 first.
    std::array<Text, 13> expectedColumns;
};

SyntheticPupil makeSyntheticPupil(std::uint64_t seed, std::uint64_t index);

}  // namespace verdaxo::bench
