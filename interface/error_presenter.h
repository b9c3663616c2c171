#pragma once

#include <string>

namespace tarvelo {

// Tells the user about a failure, on `Window` (the front-end's handle of the program's window):
// the error rule's way to the screen. Each window is given one, so that a test can stand in.
template<typename Window>
class ErrorPresenterOf
{
public:
    virtual ~ErrorPresenterOf() = default;
    // `message` is UTF-8. Returns once the user has dismissed it.
    virtual void present(Window window, const std::string &message) = 0;
};

} // namespace tarvelo
