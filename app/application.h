#pragma once

namespace tarvelo {

// Starts the GUI, shows the window and runs the event loop until the program ends. Returns the
// process's exit status. No command line is read.
int runApplication(const char *programPath);

} // namespace tarvelo
