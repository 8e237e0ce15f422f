#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace verdaxo {

FileReader::~FileReader() {
    if (handle_ != kClosed) ::close(static_cast<int>(handle_));
}

SystemError FileReader::open(const std::string& path) {
    if (handle_ != kClosed) {
        ::close(static_cast<int>(handle_));
        handle_ = kClosed;
    }
    // O_NONBLOCK: a FIFO without a writer, or a device, must not hang the run.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return lastSystemError();

    struct stat status {};
    SystemError failure;
    if (::fstat(descriptor, &status) != 0) {
        failure = lastSystemError();
    } else if (S_ISDIR(status.st_mode)) {
        failure = systemError(SystemCondition::IsAFolder);
    } else if (!S_ISREG(status.st_mode)) {
        failure = systemError(SystemCondition::NotAPlainFile);
    } else {
        // A plain file reads the same either way; blocking reads are the honest mode.
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            failure = lastSystemError();
        }
    }
    if (failure) {
        ::close(descriptor);
        return failure;
    }
    handle_ = descriptor;
    return {};
}

SystemError FileReader::read(char* buffer, std::size_t capacity, std::size_t& count) {
    count = 0;
    if (handle_ == kClosed) return systemError(SystemCondition::NotOpen);
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, capacity);
        if (got >= 0) {
            count = static_cast<std::size_t>(got);
            return {};
        }
        if (errno != EINTR) return lastSystemError();
    }
}

SystemError FileReader::close() {
    if (handle_ == kClosed) return {};
    const int descriptor = static_cast<int>(handle_);
    handle_ = kClosed;
    // Linux releases the descriptor even when close() reports EINTR, and a file that
    // was only read has nothing left to lose: that case is no failure.
    if (::close(descriptor) != 0 && errno != EINTR) return lastSystemError();
    return {};
}

}  // namespace verdaxo
