#pragma once
// Fakes for the run's tests: a window with a fixed list, and an office that records
// what reaches it (tests/support/recording_office.h). Both note their calls in one
// shared log, so tests see the order.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "platform/file_system.h"
#include "run/analysis_run.h"
#include "tests/support/recording_office.h"

namespace verdaxo::test {

struct FakeEntry {
    std::string text;
    bool selected = true;
};

// A selection as a front gives one: entries that are absolute paths stand for
// themselves, as the command line's do, so that tests can pick files anywhere.
class FakeSelection : public RunSelection {
  public:
    FakeSelection(CallLog& log, std::string folder, std::vector<FakeEntry> entries,
                  Text title = u"")
        : log_(log), folder_(std::move(folder)), entries_(std::move(entries)), title_(title) {}

    Text promptTitle() override {
        log_.push_back("prompt");
        return title_;
    }
    std::string folderText() const override {
        log_.push_back("folderText");
        return folder_;
    }
    int itemCount() const override {
        log_.push_back("itemCount");
        return static_cast<int>(entries_.size());
    }
    std::string itemText(int index) const override { return entries_.at(index).text; }
    bool itemSelected(int index) const override { return entries_.at(index).selected; }
    std::string itemPath(const std::string& folderText, int index) const override {
        const std::string& entry = entries_.at(index).text;
        return isAbsolutePath(entry) ? entry : resultFilePath(folderText, entry);
    }
    void runFinished() override { log_.push_back("runFinished"); }
    void fileProcessed(int processed, int selectedInAll) override {
        progress.emplace_back(processed, selectedInAll);
    }

    std::vector<std::pair<int, int>> progress;

  private:
    CallLog& log_;
    std::string folder_;
    std::vector<FakeEntry> entries_;
    Text title_;
};

}  // namespace verdaxo::test
