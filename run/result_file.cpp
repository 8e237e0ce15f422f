#include "run/result_file.h"

namespace verdaxo {

ResultFile::ResultFile(const std::string& path) : path_(path) {
    if (const SystemError error = file_.open(path_)) throw ioErrorFor(error.code(), path_);
}

ResultFile::~ResultFile() = default;

std::size_t ResultFile::read(char* buffer, std::size_t capacity) {
    std::size_t count = 0;
    if (const SystemError error = file_.read(buffer, capacity, count)) {
        if (is(error, SystemCondition::NotOpen)) {
            throw IoError(error.code(), ioErrorMessage(error.code(), true));
        }
        throw ioErrorFor(error.code(), path_);
    }
    return count;
}

void ResultFile::close() {
    if (const SystemError error = file_.close()) throw ioErrorFor(error.code(), path_);
}

}  // namespace verdaxo
