#pragma once
// Starts the office's launcher detached from this program (platform/spawn.h): its own
// session (no terminal signals reach it, it outlives us), standard streams on the null
// device, the arguments as a vector (no shell). A thread of ours reaps it, so that an
// early exit is noticed and no zombie is left.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/spawn.h"

namespace verdaxo {

class LaunchedOffice {
  public:
    // Throws Failure when the launcher cannot be started at all.
    LaunchedOffice(const std::string& launcher, const std::vector<std::string>& arguments);

    // How the launcher ended, once it has (a handed-over request ends it with 0
    // while the office runs on); nothing while it runs.
    std::optional<ProgramExit> exitStatus() const;
    // How an end reads for the user ("код 1", "сигнал 9").
    static std::string describeStatus(const ProgramExit& exit);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace verdaxo
