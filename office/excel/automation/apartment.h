#pragma once
// A thread of its own for every call to one automation server: a single-threaded
// apartment with the retrying message filter, whose calls the owner waits for
// within a bound. A server that stops answering blocks a call for good (COM has no
// time-out of its own), so the owner stops waiting when the server has given no
// answer for the bound, calls the apartment hung and leaves its thread behind; a new
// connection takes a new apartment. The bound is one call's, not a task's: a task of
// many calls may take longer, and a server that keeps answering "busy" is waited for
// as long as the busy window lasts (call_log.h).
//
// A task owns everything it uses (it may outlive its caller's wait); objects of the
// server are made, used and released inside tasks only, on the apartment's thread.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace verdaxo::automation {

// A task did not end within its bound, or an earlier one did not.
class ApartmentHung : public std::runtime_error {
  public:
    ApartmentHung() : std::runtime_error("the apartment's call did not end in time") {}
};

class Apartment {
  public:
    // Starts the thread and initialises COM there.
    Apartment();
    // Ends the thread and waits for it, unless it is hung: then it is left to itself.
    ~Apartment();
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;

    // Runs `task` on the thread and waits for it while the server answers: at most
    // `bound` from the start or from the server's last answer. `whileWaiting`, if any,
    // is called on the caller's thread about every tenth of a second meanwhile (a
    // window redraws itself). The task's exception, if any, is raised here (an
    // AutomationFailure when COM could not be initialised). ApartmentHung past the
    // bound, and at once when the apartment is hung.
    void run(std::function<void()> task, std::chrono::milliseconds bound,
             const std::function<void()>& whileWaiting = {});
    bool hung() const;
    // The trace of the last calls into the server (call_log.h), oldest first.
    std::vector<std::string> recentCalls() const;

    // What the caller and the thread share; it lives as long as either needs it.
    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace verdaxo::automation
