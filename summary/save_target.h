#pragma once
// A file written beside its target under a hidden temporary name and renamed over
// the target only when complete: a failed save leaves neither half a file nor a
// damaged earlier file of the same name. Failures are SaveError, naming the target.

#include <string>

namespace verdaxo {

class SaveTarget {
  public:
    // Reserves the temporary file in the target's folder (created empty, with the
    // permissions a new file gets), so that a missing or unwritable folder shows at
    // once. Throws SaveError.
    explicit SaveTarget(std::string target);
    ~SaveTarget();  // removes the temporary file unless committed
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }
    // The target's folder ("." for a bare file name).
    const std::string& folder() const { return folder_; }

    // Flushes the temporary file to disk and renames it over the target. Throws
    // SaveError (the temporary file is gone then too).
    void commit();
    // Removes the temporary file and throws SaveError with the reason (UTF-8).
    [[noreturn]] void fail(const std::string& reason);

  private:
    void removeTemporary() noexcept;

    std::string target_;
    std::string folder_;
    std::string temporary_;
    bool pending_ = false;
};

// "Не удалось сохранить сводку в файл «path»: reason"; the path's bytes shown as UTF-8.
std::string saveFailureMessage(const std::string& path, const std::string& reason);
// The reason for a system error code, in Russian where it is a common one.
std::string systemReason(int errorCode);

}  // namespace verdaxo
