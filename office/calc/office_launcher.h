#pragma once
// Starts the office's launcher detached from this program: its own session (no
// terminal signals reach it, it outlives us), standard streams on /dev/null, the
// arguments as a vector (no shell). A thread of ours reaps it, so that an early exit
// is noticed and no zombie is left.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace verdaxo {

class LaunchedOffice {
  public:
    // Throws Failure when the launcher cannot be started at all.
    LaunchedOffice(const std::string& launcher, const std::vector<std::string>& arguments);

    // The launcher's exit status once it has ended (a handed-over request ends it
    // with 0 while the office runs on); nothing while it runs.
    std::optional<int> exitStatus() const;
    // How an exit status reads for the user ("код 1", "сигнал 9").
    static std::string describeStatus(int status);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace verdaxo
