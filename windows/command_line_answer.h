#pragma once

#include "windows/command_line.h"

namespace tarvelo {

// Shows what the command line answered when the program ends at once. A program without a
// console of its own writes to the standard output and error it was handed (a file or a pipe),
// else to the console of the command prompt it was started from; started with neither (from a
// shortcut, say), it shows the text in a message box captioned with the window's title. An
// output that was handed over but takes nothing (a full disk, a closed pipe) gets "tarvelo:
// write error: ..." on the standard error. Answers the status to end with: the command line's, or 2
// after such a write error.
int showCommandLineAnswer(const CommandLine &commandLine);

} // namespace tarvelo
