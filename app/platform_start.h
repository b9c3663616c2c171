#pragma once

#include "interface/command_line.h"

#include <QString>

#include <memory>

class QApplication;
class QWidget;

namespace tarvelo {

// How the command line reads on this system: on Linux its help names the status for a display
// that cannot be reached.
extern const CommandLinePlatform platformCommandLine;

// Gives a message window of the program the hints it needs from the window manager: on Linux,
// a title bar with a close box only. Must run before the window is first shown.
void hintMessageWindow(QWidget &window);

// The part of the start that depends on the system, around the GUI library's own start. On
// Linux (app/linux/) it sets the process up, finds a display the library can reach and the
// platform plugin that reaches it, turns a platform that fails to start into one line, and
// gives the window a title bar with a close box only and no task-bar entry.
// Elsewhere (platform_start_plain.cpp) the library starts as it does by itself.
class PlatformStart
{
public:
    // Sets the process up and checks the display, before the GUI library starts.
    PlatformStart();
    ~PlatformStart();
    PlatformStart(const PlatformStart &) = delete;
    PlatformStart &operator=(const PlatformStart &) = delete;

    // Why no display can be reached, in one line, or an empty text when one can.
    QString displayProblem() const;

    // Starts the GUI library; `argc` and `argv` are main's. Returns null when its platform
    // started without a screen: the reason has then been told on standard error.
    std::unique_ptr<QApplication> startQt(int argc, char **argv);

    // Gives the main window the hints it needs from the window manager. Must run before the
    // window is first shown.
    void hintMainWindow(QWidget &window);

private:
    // The display found before the GUI library starts, held until the library has connected to
    // it. What that takes is the system's own.
    struct Display;
    std::unique_ptr<Display> m_display;
};

} // namespace tarvelo
