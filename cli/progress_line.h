#pragma once
// The progress line of a long run on a terminal: "Обработано файлов: N из M",
// rewritten in place. It first shows once a run has taken a tenth of a second and is
// then rewritten at most ten times a second; the final count is always shown once
// the line is up. A short run, or a disabled line, prints nothing.

#include <chrono>
#include <functional>
#include <ostream>

namespace verdaxo {

class ProgressLine {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kInterval{100};

    ProgressLine(std::ostream& out, bool enabled, Clock clock = std::chrono::steady_clock::now);

    void update(int processed, int total);
    // Ends the line (a line break) when it was shown, so later text starts clean.
    void finish();

  private:
    std::ostream& out_;
    bool enabled_;
    Clock clock_;
    std::chrono::steady_clock::time_point lastShown_;
    bool shown_ = false;
};

}  // namespace verdaxo
