#include "office/live/live_office.h"

#include <map>
#include <mutex>

#include "office/live/live_office_plugin.h"
#include "platform/interrupts.h"
#include "platform/module.h"

namespace verdaxo {
namespace {

constexpr char kPluginName[] = "verdaxo-calc";

struct Plugin {
    CreateLiveOffice create = nullptr;
    std::string whyNot;
};

// A plugin linked against the office cannot be unloaded safely (its libraries keep
// threads and registrations), so each one stays loaded for the life of the process.
const Plugin& loadPlugin(const std::string& path) {
    static std::mutex guard;
    static std::map<std::string, Plugin> loaded;
    const std::lock_guard lock(guard);
    const auto found = loaded.find(path);
    if (found != loaded.end()) return found->second;

    Plugin& plugin = loaded[path];
    if (!isReadable(path)) {
        plugin.whyNot = "Не найден модуль связи с LibreOffice: " + path;
        return plugin;
    }
    std::string reason;
    void* handle = loadModule(path, reason);
    if (handle == nullptr) {
        // As a rule the office's own libraries are missing: it is not installed.
        plugin.whyNot = "LibreOffice не установлен или повреждён: " + reason;
        return plugin;
    }
    const auto version =
        reinterpret_cast<LiveOfficePluginVersion>(moduleSymbol(handle, kLiveOfficeVersionSymbol));
    const auto create =
        reinterpret_cast<CreateLiveOffice>(moduleSymbol(handle, kCreateLiveOfficeSymbol));
    if (version == nullptr || create == nullptr || version() != kLiveOfficePluginVersion) {
        plugin.whyNot = "Модуль связи с LibreOffice не подходит к этой версии программы: " + path;
        return plugin;
    }
    plugin.create = create;
    // The office's connection is a socket. When the office goes away while the
    // connection sends (a release the runtime sends on its own, a call of ours), the
    // write must fail and become the user's message, not end the program on the spot.
    surviveBrokenConnections();
    return plugin;
}

}  // namespace

std::string defaultLiveOfficePlugin() {
    return programFolder() + "/../" VERDAXO_PLUGIN_FOLDER "/" + moduleFileName(kPluginName);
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
