#include "win32/window_run.h"

#include <windows.h>
// (after windows.h, whose types it uses)
#include <shlobj.h>

#include <cstdio>
#include <optional>

#include "app/workbook_name.h"
#include "run/partial_summary_note.h"
#include "run/run_and_save.h"
#include "win32/folder_path.h"
#include "win32/wide_text.h"

namespace verdaxo::win32 {
namespace {

// The run's view of the window, in the run's text forms.
class WindowSelection : public RunSelection {
  public:
    WindowSelection(RunFront& front, std::wstring& runTitle) : front_(front), runTitle_(runTitle) {}
    Text promptTitle() override {
        runTitle_ = front_.askTitle();
        busy_ = front_.showBusy();
        return Text(runTitle_.begin(), runTitle_.end());
    }
    void fileProcessed(int, int) override {
        const ULONGLONG now = GetTickCount64();
        if (now - lastShown_ < kRedrawIntervalMs) return;
        lastShown_ = now;
        front_.keepShowing();
    }
    std::string folderText() const override { return toUtf8(front_.folderText()); }
    int itemCount() const override { return front_.itemCount(); }
    std::string itemText(int index) const override { return toUtf8(front_.itemText(index)); }
    bool itemSelected(int index) const override { return front_.itemSelected(index); }
    void runFinished() override { finished_ = true; }
    // The run is over (its outcome still to be shown).
    void ended() { busy_.reset(); }
    bool finished() const { return finished_; }

  private:
    static constexpr ULONGLONG kRedrawIntervalMs = 100;
    RunFront& front_;
    std::wstring& runTitle_;
    std::unique_ptr<RunFront::BusySign> busy_;  // from the prompt's answer to the run's end
    ULONGLONG lastShown_ = 0;
    bool finished_ = false;
};

std::string stampNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[32] = {};
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u-%02u", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute);
    return stamp;
}

// Opens a saved workbook; false (and the user told where it is) when that failed.
bool openWorkbook(RunFront& front, const std::string& path) {
    const std::wstring shown = fromUtf8(path);
    const std::wstring failure = front.openWorkbook(shown);
    if (failure.empty()) return true;
    front.showInfo(L"Сводка сохранена в файле:\n" + shown +
                   L"\n\nОткрыть её в программе для работы с таблицами не удалось: " + failure +
                   L".");
    return false;
}

}  // namespace

WindowRun::WindowRun(std::wstring documentsFolder, LiveOfficeFactory makeLiveOffice)
    : documentsFolder_(std::move(documentsFolder)), makeLiveOffice_(std::move(makeLiveOffice)) {}

WindowRun::~WindowRun() = default;

void WindowRun::run(RunFront& front) {
    if (runInLiveOffice(front)) return;
    if (!office_) {
        office_ = std::make_unique<XlsxFileOffice>([this] { return newWorkbookPath(); },
                                                   SavePolicy::NewFile);
    }
    WindowSelection selection(front, runTitle_);
    const RunOutcome outcome = runAndSave(selection, *office_);
    selection.ended();
    // The saving joins names with "/"; the user is shown the system's own form.
    const std::optional<std::string> saved =
        outcome.savedPath ? std::optional(toUtf8(asFolderText(fromUtf8(*outcome.savedPath))))
                          : std::nullopt;
    // The messages come first, on top: the workbook opens only once they are read.
    if (!outcome.errorText.empty()) {
        std::string text = outcome.errorText;
        if (saved) text += "\n\n" + partialSummaryNote(*saved);
        front.showError(fromUtf8(text));
    }
    if (!outcome.saveErrorText.empty()) front.showError(fromUtf8(outcome.saveErrorText));
    const bool opened = saved && openWorkbook(front, *saved);
    // Only a summary that is saved and open in front of the user lets the window go;
    // otherwise it stays, so that the run can be repeated or the file found.
    if (outcome.succeeded && selection.finished() && opened) front.closeWindow();
}

bool WindowRun::runInLiveOffice(RunFront& front) {
    if (!liveOfficeAsked_) {
        liveOfficeAsked_ = true;
        if (makeLiveOffice_) liveOffice_ = makeLiveOffice_();
    }
    if (!liveOffice_) return false;
    WindowSelection selection(front, runTitle_);
    const RunOutcome outcome = runLive(selection, *liveOffice_);
    selection.ended();
    for (const std::string* text : {&outcome.errorText, &outcome.saveErrorText}) {
        if (!text->empty()) front.showError(fromUtf8(*text));
    }
    if (outcome.succeeded && selection.finished()) front.closeWindow();
    return true;
}

std::string WindowRun::newWorkbookPath() {
    const std::wstring folder = documentsFolder_.empty() ? documentsFolder() : documentsFolder_;
    const std::wstring heading = headingForFileName(runTitle_);
    const std::string name = workbookFileName(
        Text(heading.begin(), heading.end()), stampNow(), [&folder](const std::string& candidate) {
            return GetFileAttributesW(childFolder(folder, fromUtf8(candidate)).c_str()) !=
                   INVALID_FILE_ATTRIBUTES;
        });
    return toUtf8(childFolder(folder, fromUtf8(name)));
}

std::wstring documentsFolder() {
    PWSTR found = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &found))) {
        folder = found;
    }
    CoTaskMemFree(found);
    if (folder.empty()) {
        wchar_t profile[MAX_PATH + 1] = {};
        if (GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH + 1) > 0) folder = profile;
    }
    return asFolderText(folder);
}

std::wstring headingForFileName(std::wstring heading) {
    for (wchar_t& c : heading) {
        if (wcschr(L"\\:*?\"<>|", c) != nullptr && c != 0) c = L'_';
    }
    return heading;
}

}  // namespace verdaxo::win32
