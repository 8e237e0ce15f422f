#include "win32/window_run.h"

#include <windows.h>

#include <ctime>

#include "platform/windows/desktop.h"
#include "run/workbook_name.h"
#include "win32/folder_path.h"
#include "win32/wide_text.h"

namespace verdaxo::win32 {
namespace {

// The window's selection in the run's text forms; it notes the heading for the name.
class WindowSelection : public RunSelection {
  public:
    WindowSelection(RunFront& front, std::wstring& runTitle) : front_(front), runTitle_(runTitle) {}
    Text promptTitle() override {
        runTitle_ = front_.askTitle();
        return Text(runTitle_.begin(), runTitle_.end());
    }
    std::string folderText() const override { return toUtf8(front_.folderText()); }
    int itemCount() const override { return front_.itemCount(); }
    std::string itemText(int index) const override { return toUtf8(front_.itemText(index)); }
    bool itemSelected(int index) const override { return front_.itemSelected(index); }
    void runFinished() override {}

  private:
    RunFront& front_;
    std::wstring& runTitle_;
};

// The window as the run command's front: texts UTF-8 there, UTF-16 here.
class WindowFront : public verdaxo::RunFront {
  public:
    explicit WindowFront(win32::RunFront& front) : front_(front) {}

    std::unique_ptr<BusySign> showBusy() override {
        return std::make_unique<Busy>(front_.showBusy());
    }
    void keepShowing() override { front_.keepShowing(); }
    void showError(const std::string& text) override { front_.showError(fromUtf8(text)); }
    void showInfo(const std::string& text) override { front_.showInfo(fromUtf8(text)); }
    std::string openWorkbook(const std::string& path) override {
        return toUtf8(front_.openWorkbook(fromUtf8(path)));
    }
    void comeForward() override { front_.comeForward(); }
    void closeWindow() override { front_.closeWindow(); }

  private:
    class Busy : public BusySign {
      public:
        explicit Busy(std::unique_ptr<win32::RunFront::BusySign> sign) : sign_(std::move(sign)) {}

      private:
        std::unique_ptr<win32::RunFront::BusySign> sign_;
    };
    win32::RunFront& front_;
};

}  // namespace

WindowRun::WindowRun(TargetRequest target, std::wstring documentsFolder)
    : documentsFolder_(std::move(documentsFolder)) {
    RunCommandSetup setup;
    if (!target.workbookPath) {
        target.workbookPath = [this] { return newWorkbookPath(); };
        target.saving = WorkbookSaving::NewFile;
    }
    setup.target = std::move(target);
    command_ = std::make_unique<verdaxo::RunCommand>(std::move(setup));
}

WindowRun::~WindowRun() = default;

void WindowRun::run(RunFront& front) {
    WindowSelection selection(front, runTitle_);
    WindowFront windowFront(front);
    command_->run(selection, windowFront);
}

std::string WindowRun::newWorkbookPath() const {
    const std::wstring folder = documentsFolder_.empty() ? documentsFolder() : documentsFolder_;
    return verdaxo::newWorkbookPath(toUtf8(folder), Text(runTitle_.begin(), runTitle_.end()),
                                    workbookStamp(std::time(nullptr)));
}

std::wstring documentsFolder() {
    std::wstring folder = fromUtf8(windows::documentsFolder());
    if (folder.empty()) {
        wchar_t profile[MAX_PATH + 1] = {};
        if (GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH + 1) > 0) folder = profile;
    }
    return asFolderText(folder);
}

}  // namespace verdaxo::win32
