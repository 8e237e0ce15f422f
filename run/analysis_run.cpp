#include "run/analysis_run.h"

#include <cstdint>
#include <limits>

#include "core/failure.h"
#include "platform/file_system.h"
#include "results/result_reader.h"
#include "run/error_text.h"
#include "run/io_error.h"
#include "run/result_file.h"

namespace verdaxo {
namespace {

static_assert(kFirstDataRow + kMaxResultFiles == std::numeric_limits<std::int16_t>::max());

int countSelected(const RunSelection& selection, int itemCount) {
    int selected = 0;
    for (int index = 0; index < itemCount; ++index) {
        if (selection.itemSelected(index)) ++selected;
    }
    return selected;
}

// The sheet says that the file stopped it, lest the rows written read as the whole
// class. Its own failure must not hide the file's, which the run reports.
void noteStop(SummarySheet& sheet, int row, const std::string& entryText, const Failure& failure) {
    try {
        // A file-system failure in the platform's wording alone: the advice some systems
        // add below it is for the dialog, not for one line of the sheet.
        const auto* ioError = dynamic_cast<const IoError*>(&failure);
        const std::string message = ioError != nullptr ? ioError->wording() : failure.what();
        sheet.noteIncomplete(row, fromUtf8(incompleteSummaryNote(entryText, message)));
    } catch (const Failure&) {
    }
}

}  // namespace

std::string incompleteSummaryNote(const std::string& entryText, const std::string& message) {
    return "Сводка неполная: построение остановлено на файле «" + toUtf8(fromUtf8(entryText)) +
           "»: " + errorDialogText(message);
}

std::string resultFilePath(const std::string& folderText, const std::string& entryText) {
    return folderText + separatorAfter(folderText) + entryText;
}

void runAnalysis(RunSelection& selection, SummarySheet& sheet) {
    const Text title = selection.promptTitle();
    sheet.startSheet(title);

    std::int16_t currentRow = kFirstDataRow;
    const int itemCount = selection.itemCount();
    const int selectedInAll = countSelected(selection, itemCount);
    const std::string folder = selection.folderText();
    int processed = 0;
    // The statistics take each pupil's row as a whole, once the file is read.
    ClassStatistics statistics;
    PupilCards cards;
    PupilRow pupil;
    for (int index = 0; index < itemCount; ++index) {
        if (!selection.itemSelected(index)) continue;
        if (currentRow == std::numeric_limits<std::int16_t>::max()) {
            throw Failure("Слишком много выбранных файлов: в сводку помещается не более " +
                          std::to_string(kMaxResultFiles) + " файлов");
        }
        const std::string path = selection.itemPath(folder, index);
        selection.fileStarted(path);
        bool sheetFailed = false;  // the office's own failure: no note is tried after it
        try {
            ResultFile file(path);
            pupil.fill(Text());
            readResultFile(file, [&](int column, const Text& text) {
                try {
                    sheet.writeDataCell(currentRow, column, text);
                } catch (...) {
                    sheetFailed = true;
                    throw;
                }
                if (column >= 1 && column <= kSummaryColumns) pupil[column - 1] = text;
            });
            file.close();
        } catch (const Failure& failure) {
            if (!sheetFailed) noteStop(sheet, currentRow, selection.itemText(index), failure);
            throw;
        }
        statistics.addPupil(pupil);
        cards.addPupil(pupil);
        ++currentRow;
        selection.fileProcessed(++processed, selectedInAll);
    }

    sheet.writeFooter(currentRow);
    sheet.writeStatistics(statistics);
    sheet.writeCards(cards, statistics);
    selection.runFinished();
}

}  // namespace verdaxo
