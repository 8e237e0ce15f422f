#include "run/io_error.h"

#include "platform/system_error.h"

namespace verdaxo {

std::string ioErrorMessage(int code, bool folderExists) {
    return fileFailureWording(SystemError(code), folderExists);
}

IoError ioErrorFor(int code, const std::string& path) {
    return IoError(code, fileFailureWording(SystemError(code), path));
}

}  // namespace verdaxo
