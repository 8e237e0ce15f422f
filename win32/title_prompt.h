#pragma once
// The run's heading prompt: a modal box captioned "Название" with the prompt
// "Введите название получаемых результатов:", an empty line of at most
// kMaxRunTitleLength (run/analysis_run.h) characters,
// "OK" (the default button) and "Отмена" (also Esc and the close box). The box is the
// dialog template kTitlePromptDialog of form1.rc.

#include <windows.h>

#include <string>

#include "win32/title_prompt_ids.h"

namespace verdaxo::win32 {

inline constexpr int kTitlePromptDialog = VERDAXO_TITLE_PROMPT;
inline constexpr int kTitlePromptText = VERDAXO_TITLE_PROMPT_TEXT;  // the prompt's static text
inline constexpr int kTitlePromptEdit = VERDAXO_TITLE_PROMPT_EDIT;

// The typed text when the box was confirmed, else the empty text.
std::wstring askRunTitle(HWND owner);

}  // namespace verdaxo::win32
