#include "cli/command_line_selection.h"

#include <utility>

#include "platform/file_system.h"

namespace verdaxo {

CommandLineSelection::CommandLineSelection(const std::optional<std::string>& title,
                                           std::string folderText, std::vector<std::string> entries,
                                           ProgressLine& progress)
    : title_(title ? fromUtf8(*title) : Text()),
      folderText_(std::move(folderText)),
      entries_(std::move(entries)),
      progress_(progress) {}

Text CommandLineSelection::promptTitle() { return title_; }

std::string CommandLineSelection::folderText() const { return folderText_; }

int CommandLineSelection::itemCount() const { return static_cast<int>(entries_.size()); }

std::string CommandLineSelection::itemText(int index) const { return entries_.at(index); }

bool CommandLineSelection::itemSelected(int /*index*/) const { return true; }

std::string CommandLineSelection::itemPath(const std::string& folderText, int index) const {
    const std::string& entry = entries_.at(index);
    if (isAbsolutePath(entry)) return entry;
    return resultFilePath(folderText, entry);
}

void CommandLineSelection::runFinished() {}

void CommandLineSelection::fileProcessed(int processed, int selectedInAll) {
    openPath_.reset();
    progress_.update(processed, selectedInAll);
}

void CommandLineSelection::fileStarted(const std::string& path) { openPath_ = path; }

}  // namespace verdaxo
