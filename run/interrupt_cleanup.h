#pragma once
// Interrupts (SIGINT, SIGTERM and SIGHUP: platform/interrupts.h) end the process at
// once, but first remove the temporary files of saves under way
// (saving/pending_files.h): an interrupted run or save leaves no hidden half-written
// workbook behind, and an earlier file stays as it was. A signal that was ignored when
// the process started (nohup) stays ignored. The command line writes a message on
// standard error and exits with 128 + the signal's number (130 for SIGINT, 143 for
// SIGTERM, 129 for SIGHUP); the window ends by the signal itself.

#include <string>

#include "platform/interrupts.h"

namespace verdaxo {

// Installs the handlers; `messagePrefix` starts the message (e.g. the program's name).
void cleanUpOnInterrupt(InterruptEnd end, const std::string& messagePrefix = {});

// The message written for `signal` (ExitWithMessage), with and without removed files.
std::string interruptMessage(int signal, bool filesRemoved, const std::string& messagePrefix);

}  // namespace verdaxo
