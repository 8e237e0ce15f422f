#include "cli/cli_options.h"

#include <algorithm>

#include "core/text.h"
#include "platform/locale.h"
#include "run/analysis_run.h"

namespace verdaxo {
namespace {

// The usage, line by line, each line with the systems it is true on: the live
// LibreOffice fill (--calc, --connect) has no plugin on Windows.
constexpr unsigned kOnLinux = 1u << static_cast<unsigned>(CliSystem::Linux);
constexpr unsigned kOnWindows = 1u << static_cast<unsigned>(CliSystem::Windows);
constexpr unsigned kEverywhere = kOnLinux | kOnWindows;

struct UsageLine {
    unsigned systems;
    const char* text;
};

constexpr UsageLine kSynopsis[] = {
    {kEverywhere, "Использование:\n"},
    {kEverywhere, "  verdaxo-cli [--title ТЕКСТ] --output СВОДКА.xlsx ФАЙЛ...\n"},
    {kEverywhere, "  verdaxo-cli [--title ТЕКСТ] --output СВОДКА.xlsx --folder ПАПКА\n"},
    {kOnLinux,
     "  verdaxo-cli [--title ТЕКСТ] --calc [--connect СОЕДИНЕНИЕ] (ФАЙЛ... | --folder ПАПКА)\n"},
    {kOnWindows, "  verdaxo-cli [--title ТЕКСТ] --excel (ФАЙЛ... | --folder ПАПКА)\n"},
};

constexpr UsageLine kDetails[] = {
    {kEverywhere,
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
     "  -f, --folder ПАПКА   взять все файлы *.txt папки в порядке алфавита\n"},
    {kOnLinux,
     "  --calc               заполнить новый документ LibreOffice Calc у вас на\n"
     "                       глазах и оставить его открытым, не сохраняя (вместо\n"
     "                       --output)\n"
     "  --connect СОЕДИНЕНИЕ с --calc: офис, ожидающий по этому соединению UNO\n"
     "                       (pipe,name=ИМЯ или socket,host=УЗЕЛ,port=ПОРТ); без\n"
     "                       него используется запущенный LibreOffice или\n"
     "                       запускается новый\n"},
    {kOnWindows,
     "  --excel              заполнить новую книгу Excel у вас на глазах и оставить\n"
     "                       её открытой, не сохраняя (вместо --output)\n"},
    {kEverywhere,
     "  ФАЙЛ...              файлы результатов, в заданном порядке\n"
     "  -h, --help           эта справка\n"
     "  -V, --version        версия программы\n"
     "\n"
     "Коды выхода: 0 - сводка построена и сохранена; 1 - ошибка при построении\n"
     "или сохранении (всё построенное до ошибки сохраняется; существующий файл\n"
     "сводки при этом не заменяется, а неполная сводка получает имя\n"},
    {kOnLinux,
     "«ИМЯ (неполная).xlsx»); 2 - ошибка в параметрах; 130, 143, 129 - работа\n"
     "прервана сигналом SIGINT, SIGTERM, SIGHUP (прежние файлы не изменены).\n"},
    {kOnWindows,
     "«ИМЯ (неполная).xlsx»); 2 - ошибка в параметрах; 130 - работа прервана\n"
     "клавишами Ctrl+C, 143 - завершением сеанса Windows, 129 - закрытием окна\n"
     "консоли (прежние файлы не изменены).\n"},
};

template <std::size_t N>
std::string linesFor(CliSystem system, const UsageLine (&lines)[N]) {
    std::string text;
    for (const UsageLine& line : lines) {
        if (line.systems & (1u << static_cast<unsigned>(system))) text += line.text;
    }
    return text;
}

// An option this system has no use for, refused with what to use instead.
void refuseWhereItDoesNothing(const std::string& option, CliSystem system) {
    if (system != CliSystem::Windows) return;
    throw UsageError("Параметр " + option +
                     " в Windows не действует: LibreOffice отсюда не заполняется. Чтобы "
                     "заполнить книгу Excel у вас на глазах, укажите --excel; чтобы сохранить "
                     "файл .xlsx, укажите --output");
}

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

std::string usageText(CliSystem system) {
    return linesFor(system, kSynopsis) + linesFor(system, kDetails);
}

std::string shortUsageText(CliSystem system) {
    return linesFor(system, kSynopsis) + "Подробнее: verdaxo-cli --help\n";
}

const std::string& usageText() {
    static const std::string text = usageText(thisSystem());
    return text;
}

const std::string& shortUsageText() {
    static const std::string text = shortUsageText(thisSystem());
    return text;
}

CliOptions parseCliArguments(const std::vector<std::string>& arguments, CliSystem system) {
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
            refuseWhereItDoesNothing(argument, system);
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
            refuseWhereItDoesNothing(name, system);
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
