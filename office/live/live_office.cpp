#include "office/live/live_office.h"

#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "office/live/live_office_plugin.h"

namespace verdaxo {
namespace {

constexpr char kPluginFileName[] = "verdaxo-calc.so";

struct Plugin {
    CreateLiveOffice create = nullptr;
    std::string whyNot;
};

// The office's connection is a socket. When the office goes away while the
// connection sends (a release the runtime sends on its own, a call of ours), the
// write must fail and become the user's message; by default it raises SIGPIPE, which
// ends the program on the spot. A handler the program installed itself is kept.
void keepRunningWhenAConnectionBreaks() {
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

// A plugin linked against the office cannot be unloaded safely (its libraries keep
// threads and registrations), so each one stays loaded for the life of the process.
const Plugin& loadPlugin(const std::string& path) {
    static std::mutex guard;
    static std::map<std::string, Plugin> loaded;
    const std::lock_guard lock(guard);
    const auto found = loaded.find(path);
    if (found != loaded.end()) return found->second;

    Plugin& plugin = loaded[path];
    if (::access(path.c_str(), R_OK) != 0) {
        plugin.whyNot = "Не найден модуль связи с LibreOffice: " + path;
        return plugin;
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // As a rule the office's own libraries are missing: it is not installed.
        const char* reason = ::dlerror();
        plugin.whyNot = std::string("LibreOffice не установлен или повреждён: ") +
                        (reason != nullptr ? reason : path);
        return plugin;
    }
    const auto version =
        reinterpret_cast<LiveOfficePluginVersion>(::dlsym(handle, kLiveOfficeVersionSymbol));
    const auto create =
        reinterpret_cast<CreateLiveOffice>(::dlsym(handle, kCreateLiveOfficeSymbol));
    if (version == nullptr || create == nullptr || version() != kLiveOfficePluginVersion) {
        plugin.whyNot = "Модуль связи с LibreOffice не подходит к этой версии программы: " + path;
        return plugin;
    }
    plugin.create = create;
    keepRunningWhenAConnectionBreaks();
    return plugin;
}

std::string programFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

std::string defaultLiveOfficePlugin() {
    return programFolder() + "/../" VERDAXO_PLUGIN_FOLDER "/" + kPluginFileName;
}

LiveOfficeLoad loadLiveOffice(const LiveOfficeSetup& setup) {
    const std::string path =
        setup.pluginPath.empty() ? defaultLiveOfficePlugin() : setup.pluginPath;
    const Plugin& plugin = loadPlugin(path);
    LiveOfficeLoad load;
    if (plugin.create == nullptr) {
        load.whyNot = plugin.whyNot;
        return load;
    }
    load.office.reset(plugin.create(setup.options, load.whyNot));
    return load;
}

}  // namespace verdaxo
