#include "platform/module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace verdaxo {

std::string moduleFileName(const std::string& stem) { return stem + ".so"; }

bool isReadable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

void* loadModule(const std::string& path, std::string& whyNot) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        whyNot = reason != nullptr ? reason : path;
    }
    return handle;
}

void* moduleSymbol(void* module, const char* symbol) { return ::dlsym(module, symbol); }

std::string programFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace verdaxo
