#include "run/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace verdaxo {

ResultFile::ResultFile(const std::string& path) : path_(path) {
    // O_NONBLOCK: a FIFO without a writer, or a device, must not hang the run.
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor_ < 0) throw ioErrorFor(errno, path_);

    struct stat status {};
    int failure = 0;
    if (::fstat(descriptor_, &status) != 0) {
        failure = errno;
    } else if (S_ISDIR(status.st_mode)) {
        failure = EISDIR;
    } else if (!S_ISREG(status.st_mode)) {
        failure = ENXIO;
    } else {
        // A plain file reads the same either way; blocking reads are the honest mode.
        const int flags = ::fcntl(descriptor_, F_GETFL);
        if (flags < 0 || ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) failure = errno;
    }
    if (failure != 0) {
        ::close(descriptor_);
        descriptor_ = -1;
        throw ioErrorFor(failure, path_);
    }
}

ResultFile::~ResultFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::size_t ResultFile::read(char* buffer, std::size_t capacity) {
    if (descriptor_ < 0) throw IoError(EBADF, ioErrorMessage(EBADF, true));
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer, capacity);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) throw ioErrorFor(errno, path_);
    }
}

void ResultFile::close() {
    if (descriptor_ < 0) return;
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // Linux releases the descriptor even when close() reports EINTR, and a file that
    // was only read has nothing left to lose: that case is no failure.
    if (::close(descriptor) != 0 && errno != EINTR) throw ioErrorFor(errno, path_);
}

}  // namespace verdaxo
