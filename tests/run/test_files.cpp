#include "test_files.h"

#include <dirent.h>

#include <stdexcept>
#include <vector>

#include "results/text.h"

namespace verdaxo::test {
namespace {

void check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("test setup failed: " + what);
}

}  // namespace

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
