/*
 * Runs the Linux start in a fixed order: the constructor prepares the process and probes the
 * display, then startQt() creates the application under a message guard. displayProblem() only
 * passes on what the probe found, so it can be asked before Qt starts.
 */
#include "app/platform_start.h"

#include "app/linux/display_check.h"
#include "app/linux/platform_start_guard.h"
#include "app/linux/process_setup.h"
#include "app/linux/x11_window_state.h"
#include "app/qt_start.h"
#include "interface/program_name.h"

#include <QApplication>
#include <QScreen>

namespace tarvelo {

const CommandLinePlatform platformCommandLine = linuxCommandLine;

struct PlatformStart::Display
{
    DisplayCheck check;
};

PlatformStart::PlatformStart()
{
    // Both settings must be in place before startQt() creates the application, which may use them.
    keepNoSettings();
    keepFromStartingASessionBus();
    m_display = std::make_unique<Display>();
}

// Defaulted here because Display is a complete type only in this file, and destroying it needs
// that.
PlatformStart::~PlatformStart() = default;

QString PlatformStart::displayProblem() const
{
    return m_display->check.problem();
}

std::unique_ptr<QApplication> PlatformStart::startQt(int argc, char **argv)
{
    PlatformStartGuard startGuard;
    auto application = newQtApplication(argc, argv, m_display->check.platform());
    m_display->check.release();
    // A platform can start and still offer no screen. The reason is printed here, so a null result
    // needs no further message.
    if (!QGuiApplication::primaryScreen()) {
        startGuard.reportFailure(QString::fromUtf8(cannotReachADisplay)
                                 + QStringLiteral("the \"%1\" platform has no screen")
                                           .arg(QGuiApplication::platformName()));
        return nullptr;
    }
    startGuard.end();
    return application;
}

void hintMessageWindow(QWidget &window)
{
    hintDialogCloseBoxOnly(window);
}

void PlatformStart::hintMainWindow(QWidget &window)
{
    hintCloseBoxOnly(window);
}

} // namespace tarvelo
