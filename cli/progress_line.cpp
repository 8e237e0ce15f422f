#include "cli/progress_line.h"

#include <utility>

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
    out_ << "\rОбработано файлов: " << processed << " из " << total << std::flush;
    lastShown_ = now;
    shown_ = true;
}

void ProgressLine::finish() {
    if (!shown_) return;
    out_ << '\n' << std::flush;
    shown_ = false;
}

}  // namespace verdaxo
