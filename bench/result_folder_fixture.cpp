#include "bench/result_folder_fixture.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "bench/synthetic_pupil.h"

namespace verdaxo::bench {

ResultFolder::ResultFolder(int count) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/verdaxo-file-list.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    for (int index = 1; index <= count; ++index) {
        const auto pupil = makeSyntheticPupil(3, static_cast<std::uint64_t>(index));
        const auto& columns = pupil.expectedColumns;
        // e.g. "Иванова Анна 9Б 00042.txt"; every fiftieth written by hand as ".TXT".
        std::string name = toUtf8(columns[1] + u" " + columns[2] + u" " + columns[0]);
        name += " " + std::to_string(100000 + index).substr(1);
        name += index % 50 == 0 ? ".TXT" : ".txt";
        std::ofstream(path_ / name) << "x";
        if (index % 100 == 0) std::ofstream(path_ / (name + ".bak")) << "x";
    }
    std::filesystem::create_directory(path_ / "Архив.txt");
    std::ofstream(path_ / ".~lock.txt") << "x";
}

ResultFolder::~ResultFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const ResultFolder& resultFolderOf(int count) {
    static std::map<int, std::unique_ptr<ResultFolder>> folders;
    auto& folder = folders[count];
    if (!folder) folder = std::make_unique<ResultFolder>(count);
    return *folder;
}

}  // namespace verdaxo::bench
