#pragma once
// What the command line gives the run: the heading from --title, the FILE arguments
// (or the --folder's files), every one selected, and the progress line. A FILE may be
// a path of its own, absolute or relative to the working folder; the run's end is
// only noted.

#include <optional>
#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "run/analysis_run.h"

namespace verdaxo {

class CommandLineSelection : public RunSelection {
  public:
    // `title` is taken as UTF-8 (malformed bytes become replacement characters).
    CommandLineSelection(const std::optional<std::string>& title, std::string folderText,
                         std::vector<std::string> entries, ProgressLine& progress);

    Text promptTitle() override;
    std::string folderText() const override;
    int itemCount() const override;
    std::string itemText(int index) const override;
    bool itemSelected(int index) const override;
    // An absolute entry is its own path; any other is joined to the folder text.
    std::string itemPath(const std::string& folderText, int index) const override;
    void runFinished() override;
    void fileProcessed(int processed, int selectedInAll) override;
    void fileStarted(const std::string& path) override;

    // The path of the file being processed when the run stopped, if it stopped in one.
    const std::optional<std::string>& openPath() const { return openPath_; }

  private:
    Text title_;
    std::string folderText_;
    std::vector<std::string> entries_;
    ProgressLine& progress_;
    std::optional<std::string> openPath_;
};

}  // namespace verdaxo
