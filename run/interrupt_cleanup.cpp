#include "run/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "results/locale_text.h"
#include "saving/pending_files.h"

namespace verdaxo {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kMessageBytes = 512;

// Prepared before any signal can come: the handler only copies bytes out.
struct Messages {
    char withFiles[kMessageBytes];
    char withoutFiles[kMessageBytes];
};

Messages messages[3];
InterruptEnd howToEnd = InterruptEnd::EndBySignal;

int indexOf(int signal) {
    for (int i = 0; i < 3; ++i) {
        if (kSignals[i] == signal) return i;
    }
    return -1;
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "?";
    }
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
    const bool removed = removePendingFiles() > 0;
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

}  // namespace

std::string interruptMessage(int signal, bool filesRemoved, const std::string& messagePrefix) {
    std::string text = messagePrefix + "Работа прервана (" + signalName(signal) + ")";
    text +=
        filesRemoved ? ": незаконченная сводка не сохранена, прежние файлы не изменены.\n" : ".\n";
    return text;
}

void cleanUpOnInterrupt(InterruptEnd end, const std::string& messagePrefix) {
    howToEnd = end;
    for (int i = 0; i < 3; ++i) {
        // Converted now: the handler can only write bytes ready beforehand.
        copyInto(messages[i].withFiles,
                 utf8ToLocale(interruptMessage(kSignals[i], true, messagePrefix)));
        copyInto(messages[i].withoutFiles,
                 utf8ToLocale(interruptMessage(kSignals[i], false, messagePrefix)));
    }
    for (const int signal : kSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        for (const int other : kSignals) sigaddset(&action.sa_mask, other);
        action.sa_flags = end == InterruptEnd::EndBySignal ? (SA_RESETHAND | SA_NODEFER) : 0;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace verdaxo
