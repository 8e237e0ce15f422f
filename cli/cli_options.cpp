#include "cli/cli_options.h"

#include <algorithm>

#include "cli/live_office_usage.h"
#include "platform/locale.h"
#include "results/text.h"
#include "run/analysis_run.h"

namespace verdaxo {
namespace {

const std::string kSynopsis =
    "Использование:\n"
    "  verdaxo-cli [--title ТЕКСТ] --output СВОДКА.xlsx ФАЙЛ...\n"
    "  verdaxo-cli [--title ТЕКСТ] --output СВОДКА.xlsx --folder ПАПКА\n" +
    [] {
        std::string lines;
        for (const LiveOfficeUsage& office : liveOfficeUsages()) lines += office.synopsis;
        return lines;
    }();

std::string withoutTrailingSeparators(const std::string& folder) {
    const auto end = folder.find_last_not_of('/');
    if (end == std::string::npos) return "/";
    return folder.substr(0, end + 1);
}

// The long name of a short option that takes a value ("-t" is "--title"), or "".
std::string longNameOf(const std::string& shortOption) {
    if (shortOption == "-t") return "--title";
    if (shortOption == "-o") return "--output";
    if (shortOption == "-f") return "--folder";
    return {};
}

void setOnce(std::optional<std::string>& target, const std::string& name,
             const std::string& value) {
    if (target) throw UsageError("Параметр " + name + " указан дважды");
    target = value;
}

}  // namespace

const std::string& usageText() {
    static const std::string text =
        kSynopsis +
        "\n"
        "Строит сводку результатов тестирования учеников в книге .xlsx: строка на\n"
        "каждый файл результатов, строка средних значений и принятые сокращения, а\n"
        "за сводкой, когда построение дошло до конца, лист «Статистика» с таблицами\n"
        "и диаграммами по кодам, классам и рекомендуемым областям.\n"
        "\n"
        "  -t, --title ТЕКСТ    название сводки, не длиннее 255 символов (название\n"
        "                       с «{» в ячейку не пишется)\n"
        "  -o, --output ФАЙЛ    куда сохранить книгу .xlsx; «-» - в стандартный вывод\n"
        "                       (в канал или файл, не на терминал)\n"
        "  -f, --folder ПАПКА   взять все файлы *.txt папки в порядке алфавита\n" +
        [] {
            std::string lines;
            for (const LiveOfficeUsage& office : liveOfficeUsages()) lines += office.options;
            return lines;
        }() +
        "  ФАЙЛ...              файлы результатов, в заданном порядке\n"
        "  -h, --help           эта справка\n"
        "  -V, --version        версия программы\n"
        "\n"
        "Коды выхода: 0 - сводка построена и сохранена; 1 - ошибка при построении\n"
        "или сохранении (всё построенное до ошибки сохраняется; существующий файл\n"
        "сводки при этом не заменяется, а неполная сводка получает имя\n"
        "«ИМЯ (неполная).xlsx»); 2 - ошибка в параметрах; 130, 143, 129 - работа\n"
        "прервана сигналом SIGINT, SIGTERM, SIGHUP (прежние файлы не изменены).\n";
    return text;
}

const std::string& shortUsageText() {
    static const std::string text = kSynopsis + "Подробнее: verdaxo-cli --help\n";
    return text;
}

CliOptions parseCliArguments(const std::vector<std::string>& arguments) {
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    CliOptions options;
    const auto asked = std::find_if(arguments.begin(), optionsEnd, [](const std::string& a) {
        return a == "--help" || a == "-h" || a == "--version" || a == "-V";
    });
    if (asked != optionsEnd) {
        options.help = *asked == "--help" || *asked == "-h";
        options.version = !options.help;
        return options;
    }

    std::optional<std::string> output;
    bool optionsOver = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsOver || argument == "-" || argument.empty() || argument.front() != '-') {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsOver = true;
            continue;
        }
        if (argument == "--calc") {
            options.calc = true;
            continue;
        }
        if (argument == "--excel") {
            options.excel = true;
            continue;
        }
        const auto equals = argument.find('=');
        std::string name = argument.substr(0, equals);
        std::optional<std::string> attached;
        if (argument[1] != '-') {
            name = longNameOf(argument.substr(0, 2));
            if (name.empty()) {
                throw UsageError("Неизвестный параметр: " + localeToUtf8(argument.substr(0, 2)));
            }
            if (argument.size() > 2) attached = argument.substr(2);
        } else if (equals != std::string::npos) {
            attached = argument.substr(equals + 1);
        }
        std::optional<std::string>* target = nullptr;
        if (name == "--title") {
            target = &options.title;
        } else if (name == "--output") {
            target = &output;
        } else if (name == "--folder") {
            target = &options.folder;
        } else if (name == "--connect") {
            target = &options.connect;
        } else {
            throw UsageError("Неизвестный параметр: " + localeToUtf8(name));
        }
        if (attached) {
            setOnce(*target, name, *attached);
        } else if (i + 1 < arguments.size()) {
            setOnce(*target, name, arguments[++i]);
        } else {
            throw UsageError("Не указано значение параметра " + name);
        }
    }

    if (options.calc && output) {
        throw UsageError("Параметры --calc и --output исключают друг друга");
    }
    if (options.excel && output) {
        throw UsageError("Параметры --excel и --output исключают друг друга");
    }
    if (options.excel && options.calc) {
        throw UsageError("Параметры --excel и --calc исключают друг друга");
    }
    if (options.connect && !options.calc) {
        throw UsageError("Параметр --connect действует только вместе с --calc");
    }
    if (options.connect && options.connect->empty()) {
        throw UsageError("Не указано соединение (--connect)");
    }
    if (!options.calc && !options.excel) {
        if (!output || output->empty()) throw UsageError("Не указан файл сводки (--output)");
        options.output = *output;
    }
    if (options.folder && !options.files.empty()) {
        throw UsageError(
            "Укажите либо файлы результатов, либо папку (--folder), но не то и другое");
    }
    if (!options.folder && options.files.empty()) {
        throw UsageError("Не указаны файлы результатов или папка (--folder)");
    }
    if (options.folder) {
        if (options.folder->empty()) throw UsageError("Не указано имя папки (--folder)");
        options.folder = withoutTrailingSeparators(*options.folder);
    }
    if (options.title) options.title = localeToUtf8(*options.title);
    if (options.title && fromUtf8(*options.title).size() > kMaxRunTitleLength) {
        throw UsageError("Название сводки длиннее " + std::to_string(kMaxRunTitleLength) +
                         " символов");
    }
    return options;
}

}  // namespace verdaxo
