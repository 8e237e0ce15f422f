#include "cli/command_line.h"

#include <exception>
#include <memory>

#include "cli/cli_options.h"
#include "cli/command_line_selection.h"
#include "cli/program_identity.h"
#include "cli/progress_line.h"
#include "core/text.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/process.h"
#include "run/error_text.h"
#include "run/io_error.h"
#include "run/partial_summary_note.h"
#include "run/result_folder.h"
#include "run/run_target.h"
#include "summary/heading_rule.h"

namespace verdaxo {
namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// One line of ours: the program's name, then the text in the locale's charset. File
// names go out as the bytes they are: where the text quotes `fileName` («…», in its
// UTF-8 form, as messages hold it), the name's own bytes take its place.
void reportLine(std::ostream& err, const std::string& utf8Text, const std::string& fileName = {}) {
    // A message of several lines (the system's wording, then what it means): each line
    // is ours.
    if (const auto newline = utf8Text.find('\n'); newline != std::string::npos) {
        reportLine(err, utf8Text.substr(0, newline), fileName);
        reportLine(err, utf8Text.substr(newline + 1), fileName);
        return;
    }
    err << kMessagePrefix;
    const std::string quoted = "«" + toUtf8(fromUtf8(fileName)) + "»";
    const auto at = fileName.empty() ? std::string::npos : utf8Text.find(quoted);
    if (at == std::string::npos) {
        err << utf8ToLocale(utf8Text);
    } else {
        err << utf8ToLocale(utf8Text.substr(0, at) + "«") << fileName
            << utf8ToLocale("»" + utf8Text.substr(at + quoted.size()));
    }
    err << '\n';
}

// The --output value that means standard output.
constexpr char kStandardOutput[] = "-";

// After a failed run: where its partial workbook went.
void reportPartialSummary(std::ostream& err, const std::string& output,
                          const std::string& savedPath) {
    if (output == kStandardOutput) {
        reportLine(err, "Неполная сводка выведена в стандартный вывод.");
        return;
    }
    reportLine(err, partialSummaryNote(savedPath), savedPath);
    if (savedPath != output) {
        reportLine(err, "Файл «" + toUtf8(fromUtf8(output)) + "» уже существует и не изменён.",
                   output);
    }
}

int buildSummary(const CliOptions& options, std::ostream& err, bool progressShown) {
    const bool toStandardOutput = options.output == kStandardOutput;
    if (toStandardOutput && isTerminal(StandardStream::Output)) {
        reportLine(err,
                   "Книга .xlsx не выводится на терминал: перенаправьте стандартный вывод в файл "
                   "или в канал");
        return kUsageError;
    }
    std::string folderText = ".";
    std::vector<std::string> entries = options.files;
    if (options.folder) {
        folderText = *options.folder;
        try {
            entries = listResultFiles(folderText);
        } catch (const IoError& failure) {
            reportLine(err,
                       "Не удалось прочитать папку «" + toUtf8(fromUtf8(folderText)) +
                           "»: " + errorDialogText(failure.what()),
                       folderText);
            return kFailed;
        }
    }

    TargetRequest request;
    if (options.calc) {
        request.office = OfficeChoice::LiveOnly;
        request.liveProgram = LiveProgram::LibreOffice;
        request.live.options.connection = options.connect.value_or("");
    } else if (options.excel) {
        request.office = OfficeChoice::LiveOnly;
        request.liveProgram = LiveProgram::Excel;
    } else {
        request.workbookPath = [&options] { return options.output; };
        request.saving =
            toStandardOutput ? WorkbookSaving::StandardOutput : WorkbookSaving::ReplaceWhenComplete;
    }
    const TargetChoice choice = chooseRunTarget(std::move(request));
    if (!choice.target) {
        reportLine(err, errorDialogText(choice.whyNot));
        return kFailed;
    }

    ProgressLine progress(err, progressShown);
    CommandLineSelection selection(options.title, folderText, std::move(entries), progress);
    const RunOutcome outcome = choice.target->run(selection);
    progress.finish();

    if (!outcome.errorText.empty()) {
        reportLine(err, outcome.errorText, options.output);
        if (selection.openPath()) {
            const std::string& failing = *selection.openPath();
            err << kMessagePrefix << utf8ToLocale("Файл с ошибкой: ") << failing << '\n';
            // A folder named among the files: what was likely meant.
            if (isFolder(failing)) {
                reportLine(err,
                           "«" + toUtf8(fromUtf8(failing)) +
                               "» — это папка; файлы папки читает ключ -f (--folder).",
                           failing);
            }
        }
        if (outcome.savedPath) reportPartialSummary(err, options.output, *outcome.savedPath);
        if (outcome.partialLeftOpen) reportLine(err, std::string(kPartialLeftOpenNote));
    }
    if (!outcome.saveErrorText.empty()) reportLine(err, outcome.saveErrorText, options.output);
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
            reportLine(err, failure.what());
            err << utf8ToLocale(shortUsageText());
            return kUsageError;
        }
        if (options.help) {
            out << utf8ToLocale(usageText());
            return kSucceeded;
        }
        if (options.version) {
            out << utf8ToLocale(versionText());
            return kSucceeded;
        }
        if (options.title && !headingWritten(fromUtf8(*options.title))) {
            reportLine(err, "предупреждение: название содержит «{», поэтому в сводку не записано");
        }
        return buildSummary(options, err, progressShown);
    } catch (const std::exception& failure) {
        reportLine(err,
                   errorDialogText(std::string("Внутренняя ошибка программы: ") + failure.what()));
        return kFailed;
    }
}

}  // namespace verdaxo
