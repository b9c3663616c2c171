#include "app/application.h"

#include "app/command_line.h"
#include "app/error_box_presenter.h"
#include "app/main_window.h"
#include "app/path_text.h"
#include "app/picture_pixmap.h"
#include "app/platform_start.h"
#include "app/qt_file_open_dialog.h"
#include "interface/exit_status.h"
#include "interface/program_name.h"
#include "interface/version.h"

#include <QApplication>
#include <QIcon>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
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

// The window names its desktop entry, whose icon and name the desktop shows for it (on Wayland
// it is the window's app id), and carries the entry's icon itself, for the title bar.
void introduceToTheDesktop(QApplication &application)
{
    QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopId));
    application.setWindowIcon(QIcon(pixmapOf(programIconPixels, QImage::Format_ARGB32)));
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

    PlatformStart platformStart;
    if (const QString problem = platformStart.displayProblem(); !problem.isEmpty()) {
        printProgramMessage(qPrintable(problem));
        return exitStatus::cannotStart;
    }
    const std::unique_ptr<QApplication> application = platformStart.startQt(argc, argv);
    if (!application)
        return exitStatus::cannotStart;
    introduceToTheDesktop(*application);

    QtFileOpenDialog dialog;
    ErrorBoxPresenter presenter;
    MainWindow window(dialog, presenter);
    if (!commandLine.vgsCardPath.isEmpty())
        window.setVgsCardPath(commandLine.vgsCardPath);
    dialog.setParentWindow(&window);

    platformStart.hintMainWindow(window);
    window.show();
    // Window managers do not focus utility windows by themselves; typing at once must reach
    // the Psemu path box.
    window.activateWindow();
    return application->exec();
}

} // namespace tarvelo
