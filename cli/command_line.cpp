#include "cli/command_line.h"

#include <exception>
#include <memory>

#include "cli/cli_options.h"
#include "cli/cli_window.h"
#include "cli/progress_line.h"
#include "run/error_text.h"
#include "run/io_error.h"
#include "run/result_folder.h"
#include "run/run_and_save.h"
#include "summary/live_office.h"
#include "summary/xlsx_file_office.h"

namespace verdaxo {
namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

int buildSummary(const CliOptions& options, std::ostream& err, bool progressShown) {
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

    std::unique_ptr<LiveOffice> liveOffice;
    if (options.calc) {
        LiveOfficeSetup setup;
        setup.options.connection = options.connect.value_or("");
        LiveOfficeLoad load = loadLiveOffice(setup);
        if (!load.office) {
            err << errorDialogText(load.whyNot) << '\n';
            return kFailed;
        }
        liveOffice = std::move(load.office);
    }

    ProgressLine progress(err, progressShown);
    CliWindow window(options.title, folderText, std::move(entries), progress);
    RunOutcome outcome;
    if (liveOffice) {
        outcome = runLive(window, *liveOffice);
    } else {
        XlsxFileOffice office([&options] { return options.output; });
        outcome = runAndSave(window, office);
    }
    progress.finish();

    if (!outcome.errorText.empty()) {
        err << outcome.errorText << '\n';
        if (window.openPath()) err << "Файл с ошибкой: " << *window.openPath() << '\n';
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
