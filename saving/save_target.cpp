#include "saving/save_target.h"

#include <atomic>

#include "core/text.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "platform/process.h"
#include "saving/unique_placement.h"

namespace verdaxo {
namespace {

// Room for the temporary name's prefix and suffix within a file name's 255 bytes.
constexpr std::size_t kMaxBaseInTemporaryName = 200;
constexpr int kNameAttempts = 100;

std::atomic<unsigned> temporaryCounter{0};

std::string temporaryName(const std::string& folder, const std::string& base) {
    return joinPath(folder, "." + base.substr(0, kMaxBaseInTemporaryName) + ".~" +
                                std::to_string(processId()) + "-" +
                                std::to_string(temporaryCounter++) + ".tmp");
}

// Why a path that exists cannot receive the workbook.
std::string notARegularFile(FileKind kind) {
    switch (kind) {
        case FileKind::Folder:
            return systemReason(systemError(SystemCondition::IsAFolder));
        case FileKind::Device:
            return "по этому пути находится устройство, а не файл";
        case FileKind::Pipe:
            return "по этому пути находится канал, а не файл";
        case FileKind::Socket:
            return "по этому пути находится сокет, а не файл";
        default:
            return "по этому пути находится не обычный файл";
    }
}

}  // namespace

std::string saveFailureMessage(const std::string& path, const std::string& reason) {
    return "Не удалось сохранить сводку в файл «" + toUtf8(fromUtf8(path)) + "»: " + reason;
}

std::string standardOutputFailureMessage(const std::string& reason) {
    return "Не удалось вывести сводку в стандартный вывод: " + reason;
}

SaveTarget::SaveTarget(std::string target, SavePolicy policy)
    : target_(std::move(target)), policy_(policy) {
    if (policy_ == SavePolicy::StandardOutput) {
        // A file without a name: nothing on disk to clean up, whatever ends the process.
        if (const SystemError error = memoryFile_.create()) {
            throw SaveError(standardOutputFailureMessage(systemReason(error)));
        }
        temporary_ = memoryFile_.path();
        return;
    }
    if (splitPath(target_).name.empty()) {
        throw SaveError(saveFailureMessage(target_, "не указано имя файла"));
    }
    const std::string destination =
        policy_ == SavePolicy::ReplaceWhenComplete ? resolveTarget() : target_;
    PathParts parts = splitPath(destination);
    folder_ = std::move(parts.folder);
    name_ = std::move(parts.name);
    scratch_ = folder_.empty() ? std::string(".") : folder_;

    // Written while no one else may read it when an existing file is to be replaced:
    // its permissions are the existing file's, set at commit.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = temporaryName(folder_, name_);
        const InterruptsHeld held;  // created and registered as one step
        const SystemError error = createNewFile(candidate, existing_.has_value());
        if (!error) {
            temporary_ = std::move(candidate);
            pending_ = PendingFile(temporary_);
            hasTemporary_ = true;
            return;
        }
        if (!is(error, SystemCondition::NameTaken)) {
            throw SaveError(saveFailureMessage(target_, systemReason(error)));
        }
    }
    throw SaveError(
        saveFailureMessage(target_, systemReason(systemError(SystemCondition::NameTaken))));
}

// The file the target names, its links followed; remembers it when it exists.
std::string SaveTarget::resolveTarget() {
    FileFacts facts;
    if (const SystemError error = lookAt(target_, facts)) {
        throw SaveError(saveFailureMessage(target_, systemReason(error)));
    }
    if (facts.kind != FileKind::Missing) {
        if (facts.kind != FileKind::PlainFile) {
            throw SaveError(saveFailureMessage(target_, notARegularFile(facts.kind)));
        }
        existing_ = facts.attributes;
    }
    // A dangling link is followed too: the new file goes where it points.
    std::string path;
    if (const SystemError error = resolveLinks(target_, path)) {
        throw SaveError(saveFailureMessage(target_, systemReason(error)));
    }
    return path;
}

SaveTarget::~SaveTarget() { removeTemporary(); }

const char* SaveTarget::scratchFolder() const {
    return policy_ == SavePolicy::StandardOutput ? nullptr : scratch_.c_str();
}

void SaveTarget::removeTemporary() noexcept {
    if (!hasTemporary_) return;
    // Called on the way out of a failure, which is what the user is told of; a file
    // that will not go is not a second failure to report (ENOENT: already gone).
    (void)removeFile(temporary_);
    pending_.release();
    hasTemporary_ = false;
}

void SaveTarget::fail(const std::string& reason) {
    removeTemporary();
    if (policy_ == SavePolicy::StandardOutput)
        throw SaveError(standardOutputFailureMessage(reason));
    throw SaveError(saveFailureMessage(target_, reason));
}

std::string SaveTarget::writeToStandardOutput() {
    if (const SystemError error = memoryFile_.copyToStandardOutput()) fail(systemReason(error));
    return target_;
}

std::string SaveTarget::commit(Completeness completeness) {
    if (policy_ == SavePolicy::StandardOutput) return writeToStandardOutput();

    // Flushed to disk, then given the replaced file's owner, group and permission bits.
    if (const SystemError error = syncAndKeep(temporary_, existing_ ? &*existing_ : nullptr)) {
        fail(systemReason(error));
    }

    const InterruptsHeld held;  // the file moves and leaves the table as one step
    if (policy_ == SavePolicy::ReplaceWhenComplete && completeness == Completeness::Complete) {
        const std::string destination = joinPath(folder_, name_);
        if (const SystemError error = replaceFile(temporary_, destination)) {
            fail(systemReason(error));
        }
        pending_.release();
        hasTemporary_ = false;
        if (const SystemError error = syncFolder(folder_)) {
            throw SaveError(saveFailureMessage(target_, systemReason(error)));
        }
        return destination;
    }

    const std::string partial = partialName(name_);
    const bool replacing = policy_ == SavePolicy::ReplaceWhenComplete;
    const bool complete = completeness == Completeness::Complete;
    const Placement placed = placeWithoutReplacing(temporary_, folder_, [&](int n) {
        if (complete) return numberedName(name_, n);
        // The named file while it is free; then names of its own beside it.
        if (replacing) return n == 1 ? name_ : numberedName(partial, n - 1);
        return numberedName(partial, n);
    });
    if (!placed.path.empty()) {
        pending_.release();
        hasTemporary_ = false;
    }
    if (placed.error) {
        if (placed.path.empty()) fail(systemReason(placed.error));
        throw SaveError(saveFailureMessage(target_, systemReason(placed.error)));
    }
    return placed.path;
}

}  // namespace verdaxo
