#pragma once
// A fresh folder for one test, removed with everything in it afterwards (made writable
// again first, for tests that take the rights away), what tests make in it, and
// whole-file reads and writes.

#include <set>
#include <string>

#include "platform/file_system.h"

namespace verdaxo::test {

class ScratchFolder {
  public:
    // Under $TMPDIR, or /tmp.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    // In the system's form, as the program's own paths are.
    std::string operator/(const std::string& name) const { return joinPath(path_, name); }
    // The names in the folder, temporary files included.
    std::set<std::string> names() const;

    // Each makes path()/name and returns that full path; a failure throws.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string makeFolder(const std::string& name) const;
    std::string makeSymlink(const std::string& target, const std::string& name) const;
    std::string makeFifo(const std::string& name) const;

  private:
    std::string path_;
};

// The whole file; "" when it cannot be read.
std::string contents(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

}  // namespace verdaxo::test
