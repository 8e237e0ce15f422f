#include "cli/progress_line.h"

#include <string>
#include <utility>

#include "platform/locale.h"

namespace verdaxo {

ProgressLine::ProgressLine(std::ostream& out, bool enabled, Clock clock)
    : out_(out), enabled_(enabled), clock_(std::move(clock)) {
    if (enabled_) lastShown_ = clock_();
}

void ProgressLine::update(int processed, int total) {
    if (!enabled_) return;
    const auto now = clock_();
    const bool last = processed >= total;
    if (now - lastShown_ < kInterval && !(last && shown_)) return;
    out_ << utf8ToLocale("\rОбработано файлов: " + std::to_string(processed) + " из " +
                         std::to_string(total))
         << std::flush;
    lastShown_ = now;
    shown_ = true;
}

void ProgressLine::finish() {
    if (!shown_) return;
    out_ << '\n' << std::flush;
    shown_ = false;
}

}  // namespace verdaxo
