#include "run/interrupt_cleanup.h"

#include "platform/locale.h"
#include "saving/pending_files.h"

namespace verdaxo {
namespace {

bool removeFilesOfSavesUnderWay() noexcept { return removePendingFiles() > 0; }

const char* interruptName(int signal) {
    for (const InterruptKind& kind : interruptKinds()) {
        if (kind.number == signal) return kind.name;
    }
    return "?";
}

}  // namespace

std::string interruptMessage(int signal, bool filesRemoved, const std::string& messagePrefix) {
    std::string text = messagePrefix + "Работа прервана (" + interruptName(signal) + ")";
    text +=
        filesRemoved ? ": незаконченная сводка не сохранена, прежние файлы не изменены.\n" : ".\n";
    return text;
}

void cleanUpOnInterrupt(InterruptEnd end, const std::string& messagePrefix) {
    InterruptMessage messages[kInterruptKinds];
    for (std::size_t i = 0; i < kInterruptKinds; ++i) {
        // Converted now: the handler can only write bytes ready beforehand.
        const int signal = interruptKinds()[i].number;
        messages[i].withFiles = utf8ToLocale(interruptMessage(signal, true, messagePrefix));
        messages[i].withoutFiles = utf8ToLocale(interruptMessage(signal, false, messagePrefix));
    }
    catchInterrupts(end, removeFilesOfSavesUnderWay, messages);
}

}  // namespace verdaxo
