#include "cli/cli_window.h"

#include <utility>

namespace verdaxo {

CliWindow::CliWindow(const std::optional<std::string>& title, std::string folderText,
                     std::vector<std::string> entries, ProgressLine& progress)
    : title_(title ? fromUtf8(*title) : Text()),
      folderText_(std::move(folderText)),
      entries_(std::move(entries)),
      progress_(progress) {}

Text CliWindow::promptTitle() { return title_; }

std::string CliWindow::folderText() const { return folderText_; }

int CliWindow::itemCount() const { return static_cast<int>(entries_.size()); }

std::string CliWindow::itemText(int index) const { return entries_.at(index); }

bool CliWindow::itemSelected(int /*index*/) const { return true; }

void CliWindow::closeWindow() {}

void CliWindow::fileProcessed(int processed, int selectedInAll) {
    openPath_.reset();
    progress_.update(processed, selectedInAll);
}

void CliWindow::fileStarted(const std::string& path) { openPath_ = path; }

}  // namespace verdaxo
