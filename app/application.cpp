#include "app/application.h"

#include "app/display_check.h"
#include "app/main_window.h"
#include "app/message_box_error_presenter.h"
#include "app/platform_start_guard.h"
#include "app/process_setup.h"
#include "app/qt_file_open_dialog.h"
#include "app/x11_window_state.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

namespace tarvelo {

int runApplication(const char *programPath)
{
    keepNoSettings();
    keepFromStartingASessionBus();

    DisplayCheck displayCheck;
    if (!displayCheck.problem().isEmpty()) {
        std::fprintf(stderr, "tarvelo: %s\n", qPrintable(displayCheck.problem()));
        return 2;
    }

    // Qt keeps references to these for the application's lifetime. Only the program's own
    // name and the platform the check chose are passed on: the command line is not read.
    static QByteArray platform = displayCheck.platform();
    static int argc = platform.isEmpty() ? 1 : 3;
    static char platformOption[] = "-platform";
    static char *argv[]
            = {const_cast<char *>(programPath), platformOption, platform.data(), nullptr};
    PlatformStartGuard startGuard;
    QApplication application(argc, argv);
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
    dialog.setParentWindow(&window);

    keepOutOfTaskbar(window);
    window.show();
    // Window managers do not focus utility windows by themselves; typing at once must reach
    // the Psemu path box.
    window.activateWindow();
    return application.exec();
}

} // namespace tarvelo
