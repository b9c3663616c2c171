#pragma once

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

    // Runs one click handler. Handlers catch nothing: a failure abandons the handler where it
    // happened (earlier steps stay done), is shown to the user on `window`, and ends the program
    // with status 1 once the message is dismissed. No exception ever reaches Qt's event loop.
    void runHandler(QWidget *window, const std::function<void()> &handler);

    // Ends the program: the event loop returns `status`, and no further handler runs, not even
    // one for an event that was already queued.
    void end(int status);

private:
    ErrorPresenter &m_presenter;
    bool m_ending = false;
};

} // namespace tarvelo
