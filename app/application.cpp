#include "app/application.h"

#include "app/command_line.h"
#include "app/display_check.h"
#include "app/main_window.h"
#include "app/message_box_error_presenter.h"
#include "app/path_text.h"
#include "app/platform_start_guard.h"
#include "app/process_setup.h"
#include "app/qt_file_open_dialog.h"
#include "app/x11_window_state.h"
#include "form/exit_status.h"

#include <QApplication>
#include <QScreen>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace tarvelo {

namespace {

// Writes `text` to `stream` and returns whether all of it got there; when not, says why on
// standard error. Help that went nowhere must not look like help that was shown.
bool writeAnswer(const std::string &text, std::FILE *stream)
{
    if (text.empty())
        return true;
    errno = 0;
    if (std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0)
        return true;
    std::fputs((writeErrorMessage(std::strerror(errno)) + "\n").c_str(), stderr);
    return false;
}

} // namespace

int runApplication(int argc, char **argv)
{
    // Before the display check: help, the version and a wrong command line need no display.
    const CommandLine commandLine
            = parseCommandLine(argumentsFromMain(argc, argv), currentFolderText());
    if (!writeAnswer(commandLine.standardOutput, stdout))
        return exitStatus::cannotStart;
    std::fputs(commandLine.standardError.c_str(), stderr);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;

    keepNoSettings();
    keepFromStartingASessionBus();

    DisplayCheck displayCheck;
    if (!displayCheck.problem().isEmpty()) {
        std::fprintf(stderr, "tarvelo: %s\n", qPrintable(displayCheck.problem()));
        return 2;
    }

    // Qt keeps references to these for the application's lifetime. Only the program's own
    // name and the platform the check chose are passed on: Qt reads none of the arguments.
    static QByteArray platform = displayCheck.platform();
    static int qtArgc = platform.isEmpty() ? 1 : 3;
    static char fallbackName[] = "tarvelo"; // for a start with no arguments at all
    static char platformOption[] = "-platform";
    static char *qtArgv[]
            = {argc > 0 ? argv[0] : fallbackName, platformOption, platform.data(), nullptr};
    PlatformStartGuard startGuard;
    QApplication application(qtArgc, qtArgv);
    displayCheck.release();
    if (!QGuiApplication::primaryScreen()) {
        startGuard.reportFailure(
                QStringLiteral("cannot reach a display: the \"%1\" platform has no screen")
                        .arg(QGuiApplication::platformName()));
        return 2;
    }
    startGuard.end();

    QtFileOpenDialog dialog;
    MessageBoxErrorPresenter presenter;
    MainWindow window(dialog, presenter);
    if (!commandLine.vgsCardPath.isEmpty())
        window.setVgsCardPath(commandLine.vgsCardPath);
    dialog.setParentWindow(&window);

    keepOutOfTaskbar(window);
    window.show();
    // Window managers do not focus utility windows by themselves; typing at once must reach
    // the Psemu path box.
    window.activateWindow();
    return application.exec();
}

} // namespace tarvelo
