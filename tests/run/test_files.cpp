#include "test_files.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "results/text.h"

namespace verdaxo::test {
namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

void check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("test setup failed: " + what);
}

}  // namespace

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/verdaxo-run-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    path_ = pattern;
}

TempFolder::~TempFolder() { ::nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string full = path_ + "/" + name;
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    check(out.good(), "write " + name);
    return full;
}

std::string TempFolder::makeFolder(const std::string& name) const {
    const std::string full = path_ + "/" + name;
    check(::mkdir(full.c_str(), 0755) == 0, "mkdir " + name);
    return full;
}

std::string TempFolder::makeSymlink(const std::string& target, const std::string& name) const {
    const std::string full = path_ + "/" + name;
    check(::symlink(target.c_str(), full.c_str()) == 0, "symlink " + name);
    return full;
}

std::string TempFolder::makeFifo(const std::string& name) const {
    const std::string full = path_ + "/" + name;
    check(::mkfifo(full.c_str(), 0644) == 0, "mkfifo " + name);
    return full;
}

std::string resultFileBytes(const PupilFile& pupil) {
    const std::vector<std::string> lines = {
        "Результаты тестирования",
        "Дата: 01.02.2024",
        "Учащийся:",
        pupil.surname,
        "анна",
        "СЕРГЕЕВНА",
        pupil.schoolClass,
        "Желаемая область:",
        "информатика",
        "Тест1.",
        "Опросник темперамента",
        "Вопросов: 57",
        "Показатели:",
        "Шкала 1 - " + pupil.firstScore + "(пояснение)",
        "Шкала лжи - 2(пояснение)",
        "Шкала 2 - 9(пояснение)",
        "Тесты3,4.",
        "Профили обучения:",
        "естественно-научный (30%)",
        "социально-гуманитарный (45%)",
        "физико-математический (25%)",
        "Тест5.",
        "Аналитическое мышление",
        "Аналитичность (" + pupil.analyticity + "%)",
        "Тест6.",
        "Творческое мышление",
        "Креативность (48%)",
        "Тест7.",
        "Типы социальной направленности:",
        "Реалистический (20%)",
        "Социальный (35%)",
        "Предприимчивый (35%)",
        "Артистический (10%)",
        "Тест8.",
        "Самооценка:",
        "Самоуважение (70%)",
        "Уровень: средний",
        "Самоконтроль (55%)",
        "Рекомендуемые направления: информатика, экономика,",
        "техника.",
    };
    std::string bytes;
    for (const std::string& line : lines) bytes += encodeWindows1251(fromUtf8(line)) + "\r\n";
    return bytes;
}

int openDescriptorCount() {
    DIR* directory = ::opendir("/proc/self/fd");
    check(directory != nullptr, "opendir /proc/self/fd");
    int count = 0;
    while (const dirent* entry = ::readdir(directory)) {
        if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(directory);
    return count - 1;  // the listing's own descriptor
}

}  // namespace verdaxo::test
