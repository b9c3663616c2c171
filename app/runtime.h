#pragma once

#include "interface/error_rule.h"

#include <functional>

class QWidget;

namespace tarvelo {

class ErrorPresenter;

// The runtime services the window's handlers rely on: running a click handler under the error
// rule, and ending the program.
class Runtime
{
public:
    explicit Runtime(ErrorPresenter &presenter) : m_presenter(presenter) { }

    // Runs one click handler under the error rule (interface/error_rule.h): a failure is shown to
    // the user on `window`. No exception ever reaches Qt's event loop.
    void runHandler(QWidget *window, const std::function<void()> &handler);

    // Ends the program: the event loop returns `status`, and no further handler runs, not even
    // one for an event that was already queued.
    void end(int status);

private:
    ErrorPresenter &m_presenter;
    ProgramEnd m_end;
};

} // namespace tarvelo
