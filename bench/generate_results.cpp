// Writes N made-up pupils' result files into a folder, the same files for the same seed:
//   generate_results --count N --seed S --out DIR
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/synthetic_pupil.h"

namespace {

bool parseCount(std::string_view text, std::uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int usage() {
    std::cerr << "usage: generate_results --count N --seed S --out DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t count = 0;
    std::uint64_t seed = 1;
    std::string folder;
    bool haveCount = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const std::string_view value = argv[i + 1];
        if (option == "--count") {
            haveCount = parseCount(value, count);
            if (!haveCount) return usage();
        } else if (option == "--seed") {
            if (!parseCount(value, seed)) return usage();
        } else if (option == "--out") {
            folder = value;
        } else {
            return usage();
        }
    }
    if (argc % 2 == 0 || !haveCount || folder.empty()) return usage();

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "generate_results: " << folder << ": " << error.message() << "\n";
        return 1;
    }
    for (std::uint64_t index = 1; index <= count; ++index) {
        const auto pupil = verdaxo::bench::makeSyntheticPupil(seed, index);
        const std::string path = folder + "/" + pupil.fileName;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(pupil.fileBytes.data(), static_cast<std::streamsize>(pupil.fileBytes.size()));
        out.close();
        if (!out) {
            std::cerr << "generate_results: " << path << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    return 0;
}
