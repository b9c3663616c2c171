#pragma once

#include "interface/error_presenter.h"

#include <string>

#include <windows.h>

namespace tarvelo {

// Tells the user about a failure, on the Win32 window.
using ErrorPresenter = ErrorPresenterOf<HWND>;

// Shows the failure in a message box with the error icon, modal to the window.
class MessageBoxErrorPresenter : public ErrorPresenter
{
public:
    void present(HWND window, const std::string &message) override;
};

} // namespace tarvelo
