#include "office/calc/office_launcher.h"

#include <atomic>
#include <thread>
#include <utility>

#include "core/failure.h"
#include "platform/spawn.h"
#include "platform/system_error.h"

namespace verdaxo {

struct LaunchedOffice::State {
    std::atomic<bool> ended{false};
    std::atomic<bool> bySignal{false};
    std::atomic<int> code{0};
};

LaunchedOffice::LaunchedOffice(const std::string& launcher,
                               const std::vector<std::string>& arguments)
    : state_(std::make_shared<State>()) {
    // A fresh session, and the signal state of a program started from the desktop.
    StartOptions options;
    options.ownSession = true;
    options.quiet = true;
    options.defaults = {ResetSignal::BrokenPipe, ResetSignal::Interrupt, ResetSignal::Quit,
                        ResetSignal::ChildEnded};
    StartedProgram started;
    if (const SystemError error = StartedProgram::start(launcher, arguments, options, started)) {
        throw Failure("Не удалось запустить LibreOffice: " +
                      (is(error, SystemCondition::OutOfMemory) ? std::string("недостаточно памяти")
                                                               : systemReason(error)));
    }
    std::thread([program = std::move(started), state = state_]() mutable {
        // A launcher whose end is lost counts as one that ended well.
        const ProgramExit exit = program.wait().value_or(ProgramExit{});
        state->bySignal = exit.bySignal;
        state->code = exit.code;
        state->ended = true;
    }).detach();
}

std::optional<ProgramExit> LaunchedOffice::exitStatus() const {
    if (!state_->ended) return std::nullopt;
    return ProgramExit{state_->bySignal.load(), state_->code.load()};
}

std::string LaunchedOffice::describeStatus(const ProgramExit& exit) {
    if (exit.bySignal) return "сигнал " + std::to_string(exit.code);
    return "код " + std::to_string(exit.code);
}

}  // namespace verdaxo
