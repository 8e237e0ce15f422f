#include "run/io_error.h"

#include "core/text.h"
#include "platform/file_system.h"
#include "platform/system_error.h"
#include "run/error_text.h"

namespace verdaxo {
namespace {

// The wording first, as the user knows it; the advice, if any, on a line of its own.
std::string withAdvice(const std::string& wording, const std::string& advice) {
    if (advice.empty()) return wording;
    return errorDialogText(wording) + "\n" + advice;
}

// A name as the user reads it (file-system bytes that are not UTF-8 shown as U+FFFD).
std::string shown(const std::string& name) { return toUtf8(fromUtf8(name)); }

}  // namespace

IoError::IoError(int code, const std::string& wording, const std::string& advice)
    : Failure(withAdvice(wording, advice)), code_(code), wording_(wording) {}

std::string ioErrorMessage(int code, bool folderExists) {
    return fileFailureWording(SystemError(code), folderExists);
}

IoError ioErrorFor(int code, const std::string& path) {
    const SystemError error(code);
    return IoError(code, fileFailureWording(error, path),
                   fileFailureAdvice(error, FailedItem::ResultFile, shown(splitPath(path).name)));
}

IoError folderIoError(int code, const std::string& folder, bool whileReading) {
    const SystemError error(code);
    // Opening, the folder itself is what is missing, never a file in it.
    return IoError(code, ioErrorMessage(code, whileReading),
                   fileFailureAdvice(error, FailedItem::ResultFolder, shown(folder)));
}

}  // namespace verdaxo
