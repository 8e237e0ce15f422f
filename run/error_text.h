#pragma once
// The text of the error dialog: the failure's message, with a full stop appended when
// the message is not empty and its last character has a higher code than "." (a letter
// or a digit, Cyrillic included, gets one; ".", " ", "!", ")" or "'" get none).

#include <string>
#include <string_view>

namespace verdaxo {

// UTF-8 in, UTF-8 out. A malformed last character counts as U+FFFD.
std::string errorDialogText(std::string_view utf8Message);

}  // namespace verdaxo
