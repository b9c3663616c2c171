#include "app/application.h"

#include "app/display_check.h"
#include "app/main_window.h"
#include "app/message_box_error_presenter.h"
#include "app/qt_file_open_dialog.h"
#include "app/x11_window_state.h"

#include <QApplication>

#include <cstdio>

namespace tarvelo {

int runApplication(const char *programPath)
{
    DisplayCheck displayCheck;
    if (!displayCheck.problem().isEmpty()) {
        std::fprintf(stderr, "tarvelo: %s\n", qPrintable(displayCheck.problem()));
        return 2;
    }

    // Qt keeps references to these for the application's lifetime. Only the program's own
    // name is passed on: the command line is not read.
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(programPath), nullptr};
    QApplication application(argc, argv);
    displayCheck.release();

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
