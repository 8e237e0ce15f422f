#pragma once
// The command line standing in for the window: the heading comes from --title, every
// entry is selected, the progress goes to the progress line, and the window's close is
// only noted.

#include <optional>
#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "run/analysis_run.h"

namespace verdaxo {

class CliWindow : public RunWindow {
  public:
    // `title` is taken as UTF-8 (malformed bytes become replacement characters).
    CliWindow(const std::optional<std::string>& title, std::string folderText,
              std::vector<std::string> entries, ProgressLine& progress);

    Text promptTitle() override;
    std::string folderText() const override;
    int itemCount() const override;
    std::string itemText(int index) const override;
    bool itemSelected(int index) const override;
    void closeWindow() override;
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
