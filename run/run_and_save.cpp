#include "run/run_and_save.h"

#include <exception>
#include <new>

#include "core/failure.h"
#include "run/error_text.h"
#include "summary/summary_sheet.h"

namespace verdaxo {
namespace {

// Runs `step` and returns its failure as a dialog text, or "" when it went well.
template <typename Step>
std::string failureText(Step&& step) {
    try {
        step();
        return {};
    } catch (const Failure& failure) {
        return errorDialogText(failure.what());
    } catch (const std::bad_alloc&) {
        return errorDialogText("Недостаточно памяти для построения сводки");
    } catch (const std::exception& failure) {
        return errorDialogText(std::string("Внутренняя ошибка программы: ") + failure.what());
    } catch (...) {
        return errorDialogText("Внутренняя ошибка программы");
    }
}

}  // namespace

RunOutcome runAndSave(RunSelection& selection, XlsxFileOffice& office) {
    RunOutcome outcome;
    outcome.errorText = failureText([&] {
        SummarySheet sheet(office);
        runAnalysis(selection, sheet);
    });
    // A workbook whose run failed is partial: it never replaces an existing file.
    const Completeness completeness =
        outcome.errorText.empty() ? Completeness::Complete : Completeness::Partial;
    outcome.saveErrorText =
        failureText([&] { outcome.savedPath = office.finishWorkbook(completeness); });
    outcome.succeeded = outcome.errorText.empty() && outcome.saveErrorText.empty();
    return outcome;
}

RunOutcome runLive(RunSelection& selection, LiveOffice& office) {
    RunOutcome outcome;
    SummarySheet sheet(office);
    outcome.errorText = failureText([&] { runAnalysis(selection, sheet); });
    outcome.saveErrorText = failureText([&] { office.finishWorkbook(); });
    if (outcome.saveErrorText == outcome.errorText) outcome.saveErrorText.clear();
    outcome.partialLeftOpen = sheet.notedIncomplete() && outcome.saveErrorText.empty();
    outcome.succeeded = outcome.errorText.empty() && outcome.saveErrorText.empty();
    return outcome;
}

}  // namespace verdaxo
