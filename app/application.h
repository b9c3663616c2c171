#pragma once

namespace tarvelo {

// Reads the command line, and unless it asks for help or the version, starts the GUI, shows
// the window and runs the event loop until the program ends. Returns the process's exit status.
int runApplication(int argc, char **argv);

} // namespace tarvelo
