// The program's own dialogs, shown for real and answered as a user would, from a timer
// that the dialog's modal loop runs: the heading prompt and the error dialog.

#include <gtest/gtest.h>

#include <functional>

#include "tests/win32/window_test_support.h"
#include "win32/shell_seam.h"
#include "win32/title_prompt.h"

namespace verdaxo::win32::test {
namespace {

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Finds the thread's dialog captioned `caption` once it is up, and hands it to `act`.
// A dialog that does not come within the bound (or another that comes instead) is not
// waited for: every dialog the thread shows is cancelled, so the call returns and the
// test fails on acted().
class WhenDialogShows {
  public:
    WhenDialogShows(std::wstring caption, std::function<void(HWND)> act)
        : caption_(std::move(caption)),
          act_(std::move(act)),
          deadline_(GetTickCount64() + kBoundMilliseconds) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, tick);
    }
    ~WhenDialogShows() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    bool acted() const { return acted_; }
    static constexpr ULONGLONG kBoundMilliseconds = 10000;

  private:
    // The thread's visible dialog captioned `caption`, or any visible dialog when
    // `caption` is null.
    static HWND dialogOfThread(const std::wstring* caption) {
        struct Search {
            const std::wstring* caption;
            HWND found;
        } search{caption, nullptr};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM wanted) {
                wchar_t className[16] = {};
                GetClassNameW(window, className, 16);
                auto* search = reinterpret_cast<Search*>(wanted);
                if (std::wstring(className) == L"#32770" && IsWindowVisible(window) &&
                    (search->caption == nullptr || textOf(window) == *search->caption)) {
                    search->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        WhenDialogShows* self = current_;
        if (self == nullptr || self->acted_) return;
        if (HWND found = dialogOfThread(&self->caption_)) {
            self->acted_ = true;
            self->act_(found);
            return;
        }
        if (GetTickCount64() < self->deadline_) return;
        if (!self->gaveUp_) {
            self->gaveUp_ = true;
            ADD_FAILURE() << "no dialog captioned as awaited showed within " << kBoundMilliseconds
                          << " ms";
        }
        if (HWND other = dialogOfThread(nullptr)) PostMessageW(other, WM_COMMAND, IDCANCEL, 0);
    }

    static inline WhenDialogShows* current_ = nullptr;
    std::wstring caption_;
    std::function<void(HWND)> act_;
    ULONGLONG deadline_;
    UINT_PTR timer_ = 0;
    bool acted_ = false;
    bool gaveUp_ = false;
};

// Keys as the user types them, through the dialog's own loop.
void post(HWND control, UINT message, WPARAM w) { PostMessageW(control, message, w, 0); }

enum class Leave { OkButton, EnterKey, CancelButton, EscapeKey, CloseBox };

struct PromptCase {
    const char* name;
    std::wstring typed;
    Leave leave;
    std::wstring answer;
};

void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.name; }

class TitlePrompt : public testing::TestWithParam<PromptCase> {};

TEST_P(TitlePrompt, GivesTheTypedTextOnlyWhenConfirmed) {
    const PromptCase& c = GetParam();
    std::wstring prompt, ok, cancel;
    LRESULT defaultButton = 0;
    int limit = 0;
    WhenDialogShows answer(L"Название", [&](HWND box) {
        HWND edit = GetDlgItem(box, kTitlePromptEdit);
        prompt = textOf(GetDlgItem(box, kTitlePromptText));
        ok = textOf(GetDlgItem(box, IDOK));
        cancel = textOf(GetDlgItem(box, IDCANCEL));
        defaultButton = LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0));
        limit = static_cast<int>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
        EXPECT_EQ(GetFocus(), edit) << "the line has the keyboard";
        EXPECT_EQ(textOf(edit), L"") << "the field starts empty";
        for (wchar_t c : GetParam().typed) post(edit, WM_CHAR, c);
        switch (GetParam().leave) {
            case Leave::OkButton:
                post(GetDlgItem(box, IDOK), BM_CLICK, 0);
                break;
            case Leave::EnterKey:
                post(edit, WM_KEYDOWN, VK_RETURN);
                break;
            case Leave::CancelButton:
                post(GetDlgItem(box, IDCANCEL), BM_CLICK, 0);
                break;
            case Leave::EscapeKey:
                post(edit, WM_KEYDOWN, VK_ESCAPE);
                break;
            case Leave::CloseBox:
                PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
        }
    });

    const std::wstring title = askRunTitle(nullptr);

    ASSERT_TRUE(answer.acted());
    EXPECT_EQ(title, c.answer);
    EXPECT_EQ(prompt, L"Введите название получаемых результатов:");
    EXPECT_EQ(ok, L"OK");
    EXPECT_EQ(cancel, L"Отмена");
    EXPECT_EQ(defaultButton, IDOK);
    EXPECT_EQ(limit, 255);
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, TitlePrompt,
    testing::Values(PromptCase{"ByOk", L"9А класс", Leave::OkButton, L"9А класс"},
                    PromptCase{"ByEnter", L"Итоги {весна}", Leave::EnterKey, L"Итоги {весна}"},
                    PromptCase{"ByOkEmpty", L"", Leave::OkButton, L""},
                    PromptCase{"ByCancel", L"9А", Leave::CancelButton, L""},
                    PromptCase{"ByEscape", L"9А", Leave::EscapeKey, L""},
                    PromptCase{"ByTheCloseBox", L"9А", Leave::CloseBox, L""},
                    PromptCase{"TypedPastTheLimit", std::wstring(300, L'ж'), Leave::OkButton,
                               std::wstring(255, L'ж')}),
    [](const testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST(ErrorDialog, IsCaptionedVerdaxoWithTheStopIconAndOneOkButton) {
    std::wstring text;
    int buttons = 0;
    bool okButton = false;
    HICON icon = nullptr;
    WhenDialogShows answer(L"Verdaxo", [&](HWND box) {
        EnumChildWindows(
            box,
            [](HWND child, LPARAM count) {
                wchar_t className[16] = {};
                GetClassNameW(child, className, 16);
                if (std::wstring(className) == L"Button") ++*reinterpret_cast<int*>(count);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&buttons));
        okButton = GetDlgItem(box, IDOK) != nullptr;
        text = textOf(GetDlgItem(box, 0xFFFF));
        EnumChildWindows(
            box,
            [](HWND child, LPARAM found) {
                if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                    *reinterpret_cast<HICON*>(found) =
                        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&icon));
        post(GetDlgItem(box, IDOK), BM_CLICK, 0);
    });

    ShellSeam().showError(nullptr, L"'x' is not a valid integer value.");

    ASSERT_TRUE(answer.acted());
    EXPECT_EQ(text, L"'x' is not a valid integer value.");
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(okButton);
    EXPECT_EQ(icon, LoadIconW(nullptr, IDI_HAND)) << "the stop icon";
}

}  // namespace
}  // namespace verdaxo::win32::test
