#include "platform/interrupts.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace verdaxo {
namespace {

constexpr InterruptKind kKinds[kInterruptKinds] = {
    {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
constexpr std::size_t kMessageBytes = 512;

// Prepared before any signal can come: the handler only copies bytes out.
struct Messages {
    char withFiles[kMessageBytes];
    char withoutFiles[kMessageBytes];
};

Messages messages[kInterruptKinds];
InterruptEnd howToEnd = InterruptEnd::EndBySignal;
InterruptCleanup cleanUp = nullptr;

int indexOf(int signal) {
    for (std::size_t i = 0; i < kInterruptKinds; ++i) {
        if (kKinds[i].number == signal) return static_cast<int>(i);
    }
    return -1;
}

void writeAll(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t put = ::write(STDERR_FILENO, text, left);
        if (put <= 0) return;
        text += put;
        left -= static_cast<std::size_t>(put);
    }
}

void copyInto(char (&buffer)[kMessageBytes], const std::string& text) {
    const std::size_t length = std::min(text.size(), kMessageBytes - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void onInterrupt(int signal) {
    const bool removed = cleanUp != nullptr && cleanUp();
    if (howToEnd == InterruptEnd::ExitWithMessage) {
        const int index = indexOf(signal);
        if (index >= 0) {
            writeAll(removed ? messages[index].withFiles : messages[index].withoutFiles);
        }
        ::_exit(128 + signal);
    }
    // SA_RESETHAND put the default action back, SA_NODEFER lets it act at once.
    ::raise(signal);
}

sigset_t interruptSet() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const InterruptKind& kind : kKinds) sigaddset(&interrupts, kind.number);
    return interrupts;
}

static_assert(sizeof(sigset_t) <= 128,
              "the held signal mask fits the room InterruptsHeld keeps for it");

}  // namespace

const InterruptKind (&interruptKinds())[kInterruptKinds] { return kKinds; }

InterruptsHeld::InterruptsHeld() {
    const sigset_t interrupts = interruptSet();
    sigset_t saved;
    held_ = pthread_sigmask(SIG_BLOCK, &interrupts, &saved) == 0;
    std::memcpy(saved_, &saved, sizeof saved);
}

InterruptsHeld::~InterruptsHeld() {
    if (!held_) return;
    sigset_t saved;
    std::memcpy(&saved, saved_, sizeof saved);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

void catchInterrupts(InterruptEnd end, InterruptCleanup cleanup,
                     const InterruptMessage (&prepared)[kInterruptKinds]) {
    howToEnd = end;
    cleanUp = cleanup;
    for (std::size_t i = 0; i < kInterruptKinds; ++i) {
        copyInto(messages[i].withFiles, prepared[i].withFiles);
        copyInto(messages[i].withoutFiles, prepared[i].withoutFiles);
    }
    for (const InterruptKind& kind : kKinds) {
        struct sigaction previous {};
        if (::sigaction(kind.number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        action.sa_mask = interruptSet();
        action.sa_flags = end == InterruptEnd::EndBySignal ? (SA_RESETHAND | SA_NODEFER) : 0;
        ::sigaction(kind.number, &action, nullptr);
    }
}

void removeFileInHandler(const char* path) noexcept { ::unlink(path); }

void surviveBrokenConnections() {
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace verdaxo
