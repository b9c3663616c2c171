#include "windows/common_file_open_dialog.h"
#include "windows/error_presenter.h"
#include "windows/main_window.h"

#include <commctrl.h>

#include <exception>

// The command line is not read.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);

    tarvelo::CommonFileOpenDialog dialog;
    tarvelo::MessageBoxErrorPresenter presenter;
    tarvelo::MainWindow window(dialog, presenter);
    try {
        dialog.setOwner(window.create(instance));
    } catch (const std::exception &error) {
        presenter.present(nullptr, error.what());
        return 1;
    }
    return window.run();
}
