#include "interface/exit_status.h"
#include "windows/command_line.h"
#include "windows/command_line_answer.h"
#include "windows/common_file_open_dialog.h"
#include "windows/error_presenter.h"
#include "windows/main_window.h"

#include <commctrl.h>
#include <objbase.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // The command line in UTF-16 as the system keeps it, not the copy in a code page.
    const tarvelo::CommandLine commandLine = tarvelo::parseCommandLine(
            tarvelo::argumentsOf(::GetCommandLineW()), tarvelo::fullPathOf);
    if (commandLine.exitStatus)
        return tarvelo::showCommandLineAnswer(commandLine);

    // The dialog and the accessible names use COM, in this thread of the window.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);

    tarvelo::CommonFileOpenDialog dialog;
    tarvelo::MessageBoxErrorPresenter presenter;
    tarvelo::MainWindow window(dialog, presenter);
    window.setVgsCardPath(commandLine.vgsCardPath);
    try {
        dialog.setOwner(window.create(instance));
    } catch (const std::exception &error) {
        presenter.present(nullptr, error.what());
        return tarvelo::exitStatus::failed;
    }
    return window.run();
}
