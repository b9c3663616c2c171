#include "app/platform_start.h"

#include "app/linux/display_check.h"
#include "app/linux/platform_start_guard.h"
#include "app/linux/process_setup.h"
#include "app/linux/x11_window_state.h"
#include "interface/program_name.h"

#include <QApplication>
#include <QScreen>

namespace tarvelo {

const CommandLinePlatform platformCommandLine = linuxCommandLine;

struct PlatformStart::Checks
{
    DisplayCheck displayCheck;
};

PlatformStart::PlatformStart()
{
    keepNoSettings();
    keepFromStartingASessionBus();
    m_checks = std::make_unique<Checks>();
}

PlatformStart::~PlatformStart() = default;

QString PlatformStart::problem() const
{
    return m_checks->displayCheck.problem();
}

std::unique_ptr<QApplication> PlatformStart::startQt(int argc, char **argv)
{
    // Qt keeps references to these for the application's lifetime. Only the program's own
    // name and the platform the check chose are passed on: Qt reads none of the arguments.
    static QByteArray platform = m_checks->displayCheck.platform();
    static int qtArgc = platform.isEmpty() ? 1 : 3;
    static char fallbackName[] = "tarvelo"; // for a start with no arguments at all
    static char platformOption[] = "-platform";
    static char *qtArgv[]
            = {argc > 0 ? argv[0] : fallbackName, platformOption, platform.data(), nullptr};
    PlatformStartGuard startGuard;
    auto application = std::make_unique<QApplication>(qtArgc, qtArgv);
    m_checks->displayCheck.release();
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

void PlatformStart::hintWindow(QWidget &window)
{
    hintCloseBoxOnly(window);
}

} // namespace tarvelo
