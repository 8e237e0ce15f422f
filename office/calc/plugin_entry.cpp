// The plugin's entry points (office/live/live_office_plugin.h): the only symbols it
// exports.

#include <unistd.h>

#include <exception>

#include "office/calc/calc_office.h"
#include "office/live/live_office_plugin.h"

#define VERDAXO_EXPORT extern "C" __attribute__((visibility("default")))

VERDAXO_EXPORT int verdaxo_live_office_version() { return verdaxo::kLiveOfficePluginVersion; }

VERDAXO_EXPORT verdaxo::LiveOffice* verdaxo_create_live_office(
    const verdaxo::LiveOfficeOptions& options, std::string& whyNot) {
    const std::string launcher =
        options.launcher.empty() ? VERDAXO_OFFICE_PROGRAM_FOLDER "/soffice" : options.launcher;
    // Only a given connection can do without a launcher to start the office with.
    if (options.connection.empty() && ::access(launcher.c_str(), X_OK) != 0) {
        whyNot = "LibreOffice не установлен: нет программы " + launcher;
        return nullptr;
    }
    try {
        return new verdaxo::CalcOffice(options);
    } catch (const std::exception& failure) {
        whyNot = failure.what();
        return nullptr;
    }
}
