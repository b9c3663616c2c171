#pragma once

#include <string>

#include <windows.h>

namespace tarvelo {

// Tells the user about a failure. Returns once the user has dismissed the message.
class ErrorPresenter
{
public:
    virtual ~ErrorPresenter() = default;
    // `message` is UTF-8.
    virtual void present(HWND window, const std::string &message) = 0;
};

// Shows the failure in a message box with the error icon, modal to the window.
class MessageBoxErrorPresenter : public ErrorPresenter
{
public:
    void present(HWND window, const std::string &message) override;
};

} // namespace tarvelo
