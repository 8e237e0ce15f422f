#include "tests/support/scratch_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace verdaxo::test {
namespace {

void check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("test setup failed: " + what);
}

}  // namespace

ScratchFolder::ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/verdaxo-test-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> ScratchFolder::names() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        found.insert(entry.path().filename().string());
    }
    return found;
}

std::string ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string full = *this / name;
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    check(out.good(), "write " + name);
    return full;
}

std::string ScratchFolder::makeFolder(const std::string& name) const {
    const std::string full = *this / name;
    check(::mkdir(full.c_str(), 0755) == 0, "mkdir " + name);
    return full;
}

std::string ScratchFolder::makeSymlink(const std::string& target, const std::string& name) const {
    const std::string full = *this / name;
    check(::symlink(target.c_str(), full.c_str()) == 0, "symlink " + name);
    return full;
}

std::string ScratchFolder::makeFifo(const std::string& name) const {
    const std::string full = *this / name;
    check(::mkfifo(full.c_str(), 0644) == 0, "mkfifo " + name);
    return full;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace verdaxo::test
