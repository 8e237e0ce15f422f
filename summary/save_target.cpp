#include "summary/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "results/locale_text.h"
#include "results/text.h"
#include "summary/xlsx_file_office.h"

namespace verdaxo {
namespace {

// Room for the temporary name's prefix and suffix within a file name's 255 bytes.
constexpr std::size_t kMaxBaseInTemporaryName = 200;
constexpr int kNameAttempts = 100;

std::atomic<unsigned> temporaryCounter{0};

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryName(const std::string& folder, const std::string& base) {
    std::string name = folder == "/" ? "/" : folder + "/";
    name += "." + base.substr(0, kMaxBaseInTemporaryName) + ".~" + std::to_string(getpid()) + "-" +
            std::to_string(temporaryCounter++) + ".tmp";
    return name;
}

}  // namespace

std::string systemReason(int errorCode) {
    switch (errorCode) {
        case ENOENT:
            return "папка не найдена";
        case ENOTDIR:
            return "часть пути к папке — не папка";
        case EACCES:
        case EPERM:
            return "нет прав на запись в папку";
        case EROFS:
            return "диск доступен только для чтения";
        case ENOSPC:
        case EDQUOT:
            return "на диске нет места";
        case EFBIG:
            return "файл слишком велик";
        case EISDIR:
            return "по этому пути находится папка";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case EIO:
            return "ошибка ввода-вывода";
        default:
            // The system's words come in the locale's charset.
            return localeToUtf8(std::strerror(errorCode));
    }
}

std::string saveFailureMessage(const std::string& path, const std::string& reason) {
    return "Не удалось сохранить сводку в файл «" + toUtf8(fromUtf8(path)) + "»: " + reason;
}

SaveTarget::SaveTarget(std::string target)
    : target_(std::move(target)), folder_(folderOf(target_)) {
    const std::string base = baseOf(target_);
    if (base.empty()) throw SaveError(saveFailureMessage(target_, "не указано имя файла"));
    struct stat existing {};
    if (stat(target_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        throw SaveError(saveFailureMessage(target_, systemReason(EISDIR)));
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = temporaryName(folder_, base);
        // 0666 under the umask: the saved file gets the permissions of any new file.
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            temporary_ = std::move(candidate);
            pending_ = true;
            return;
        }
        if (errno != EEXIST) throw SaveError(saveFailureMessage(target_, systemReason(errno)));
    }
    throw SaveError(saveFailureMessage(target_, systemReason(EEXIST)));
}

SaveTarget::~SaveTarget() { removeTemporary(); }

void SaveTarget::removeTemporary() noexcept {
    if (pending_) {
        std::remove(temporary_.c_str());
        pending_ = false;
    }
}

void SaveTarget::fail(const std::string& reason) {
    removeTemporary();
    throw SaveError(saveFailureMessage(target_, reason));
}

void SaveTarget::commit() {
    const int fd = open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(systemReason(errno));
    const bool synced = fsync(fd) == 0;
    const int syncError = errno;
    close(fd);
    if (!synced) fail(systemReason(syncError));
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) fail(systemReason(errno));
    pending_ = false;
}

}  // namespace verdaxo
