#include "cli/command_line.h"

#include <unistd.h>

#include <exception>

#include "cli/cli_options.h"
#include "cli/cli_window.h"
#include "cli/progress_line.h"
#include "results/text.h"
#include "run/error_text.h"
#include "run/io_error.h"
#include "run/partial_summary_note.h"
#include "run/result_folder.h"
#include "run/run_and_save.h"
#include "summary/xlsx_file_office.h"

namespace verdaxo {
namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// The --output value that means standard output.
constexpr char kStandardOutput[] = "-";

// After a failed run: where its partial workbook went.
void reportPartialSummary(std::ostream& err, const std::string& output,
                          const std::string& savedPath) {
    if (output == kStandardOutput) {
        err << "Неполная сводка выведена в стандартный вывод.\n";
        return;
    }
    err << partialSummaryNote(savedPath) << '\n';
    if (savedPath != output) {
        err << "Файл «" << toUtf8(fromUtf8(output)) << "» уже существует и не изменён.\n";
    }
}

int buildSummary(const CliOptions& options, std::ostream& err, bool progressShown) {
    const bool toStandardOutput = options.output == kStandardOutput;
    if (toStandardOutput && ::isatty(STDOUT_FILENO) == 1) {
        err << "verdaxo-cli: Книга .xlsx не выводится на терминал: перенаправьте стандартный "
               "вывод в файл или в канал\n";
        return kUsageError;
    }
    std::string folderText = ".";
    std::vector<std::string> entries = options.files;
    if (options.folder) {
        folderText = *options.folder;
        try {
            entries = listResultFiles(folderText);
        } catch (const IoError& failure) {
            err << "Не удалось прочитать папку «" << folderText
                << "»: " << errorDialogText(failure.what()) << '\n';
            return kFailed;
        }
    }

    ProgressLine progress(err, progressShown);
    CliWindow window(options.title, folderText, std::move(entries), progress);
    XlsxFileOffice office(
        [&options] { return options.output; },
        toStandardOutput ? SavePolicy::StandardOutput : SavePolicy::ReplaceWhenComplete);
    const RunOutcome outcome = runAndSave(window, office);
    progress.finish();

    if (!outcome.errorText.empty()) {
        err << outcome.errorText << '\n';
        if (window.openPath()) err << "Файл с ошибкой: " << *window.openPath() << '\n';
        if (outcome.savedPath) reportPartialSummary(err, options.output, *outcome.savedPath);
    }
    if (!outcome.saveErrorText.empty()) err << outcome.saveErrorText << '\n';
    return outcome.succeeded ? kSucceeded : kFailed;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   bool progressShown) {
    try {
        CliOptions options;
        try {
            options = parseCliArguments(arguments);
        } catch (const UsageError& failure) {
            err << "verdaxo-cli: " << failure.what() << '\n' << shortUsageText();
            return kUsageError;
        }
        if (options.help) {
            out << usageText();
            return kSucceeded;
        }
        return buildSummary(options, err, progressShown);
    } catch (const std::exception& failure) {
        err << errorDialogText(std::string("Внутренняя ошибка программы: ") + failure.what())
            << '\n';
        return kFailed;
    }
}

}  // namespace verdaxo
