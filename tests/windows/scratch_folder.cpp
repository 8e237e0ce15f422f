// The Windows body of tests/support/scratch_folder.h (the folder under the user's
// temporary folder, its name Cyrillic, so that every path of the tests needs UTF-16).
// Windows has no FIFOs, and its symbolic links need a right that users lack: a test
// that asks for one fails, as it should on a system without them.
#include "tests/support/scratch_folder.h"

#include <stdexcept>

#include "scratch.h"

namespace verdaxo::test {

ScratchFolder::ScratchFolder() : path_(freshFolder(L"вердаксо-")) {}

ScratchFolder::~ScratchFolder() { removeTree(wide(path_)); }

std::set<std::string> ScratchFolder::names() const {
    const std::vector<std::string> found = namesIn(path_);
    return {found.begin(), found.end()};
}

std::string ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string full = *this / name;
    Scratch::writeFile(full, bytes);
    return full;
}

std::string ScratchFolder::makeFolder(const std::string& name) const {
    const std::string full = *this / name;
    if (!::CreateDirectoryW(wide(full).c_str(), nullptr)) throw std::runtime_error("mkdir " + name);
    return full;
}

std::string ScratchFolder::makeSymlink(const std::string&, const std::string& name) const {
    throw std::runtime_error("no symbolic link for the tests on Windows: " + name);
}

std::string ScratchFolder::makeFifo(const std::string& name) const {
    throw std::runtime_error("no FIFO on Windows: " + name);
}

std::string contents(const std::string& path) {
    try {
        return Scratch::contents(path);
    } catch (const std::exception&) {
        return {};
    }
}

void writeFile(const std::string& path, const std::string& text) { Scratch::writeFile(path, text); }

}  // namespace verdaxo::test
