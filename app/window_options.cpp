#include "app/window_options.h"

#include <algorithm>

#include "run/program_version.h"

namespace verdaxo {

const std::string& windowUsageText() {
    static const std::string text =
        "Использование: verdaxo [-h | --help | -V | --version]\n"
        "\n"
        "Открывает окно, в котором выбираются диск, папка и файлы результатов\n"
        "тестирования учеников; кнопка «Просмотр результатов» строит по ним сводку:\n"
        "в новом документе LibreOffice Calc, если он установлен, иначе в книге .xlsx\n"
        "в папке документов. Окно открывается в той рабочей папке, в которой\n"
        "программу запустили.\n"
        "\n"
        "  -h, --help           эта справка\n"
        "  -V, --version        версия программы\n";
    return text;
}

const std::string& windowVersionText() {
    static const std::string text = programVersionText("verdaxo");
    return text;
}

std::optional<std::string> informationAsked(const std::vector<std::string>& arguments) {
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    const auto asked = std::find_if(arguments.begin(), optionsEnd, [](const std::string& a) {
        return a == "--help" || a == "-h" || a == "--version" || a == "-V";
    });
    if (asked == optionsEnd) return std::nullopt;
    return *asked == "--help" || *asked == "-h" ? windowUsageText() : windowVersionText();
}

}  // namespace verdaxo
