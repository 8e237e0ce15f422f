#include "win32/title_prompt.h"

#include "run/analysis_run.h"

namespace verdaxo::win32 {
namespace {

struct PromptState {
    std::wstring answer;
};

INT_PTR CALLBACK promptProcedure(HWND box, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(box, DWLP_USER, l);
            SendDlgItemMessageW(box, kTitlePromptEdit, EM_LIMITTEXT, kMaxRunTitleLength, 0);
            return TRUE;  // the focus goes to the line
        case WM_COMMAND:
            if (LOWORD(w) == IDOK) {
                auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(box, DWLP_USER));
                HWND edit = GetDlgItem(box, kTitlePromptEdit);
                std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
                text.resize(static_cast<std::size_t>(
                    GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
                state->answer = std::move(text);
                EndDialog(box, IDOK);
                return TRUE;
            }
            if (LOWORD(w) == IDCANCEL) {  // "Отмена", Esc and the close box alike
                EndDialog(box, IDCANCEL);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

std::wstring askRunTitle(HWND owner) {
    PromptState state;
    const INT_PTR result =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTitlePromptDialog), owner,
                        promptProcedure, reinterpret_cast<LPARAM>(&state));
    return result == IDOK ? state.answer : std::wstring();
}

}  // namespace verdaxo::win32
