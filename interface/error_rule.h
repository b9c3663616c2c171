#pragma once

#include "interface/error_presenter.h"
#include "interface/exit_status.h"

#include <functional>
#include <string>
#include <utility>

namespace tarvelo {

// Whether the program is ending, and with which status. Once it is, no handler runs, not even
// one for an event that was already queued.
class ProgramEnd
{
public:
    bool isEnding() const { return m_ending; }
    int status() const { return m_status; }
    void begin(int status)
    {
        m_ending = true;
        m_status = status;
    }

private:
    bool m_ending = false;
    int m_status = exitStatus::done;
};

// Runs one click handler under the error rule, unless the program is ending. Handlers catch
// nothing: a failure abandons the handler where it happened (earlier steps stay done), its
// message (UTF-8) goes to `present`, which returns once the user has dismissed it, and then
// `end` ends the program with status 1. Nothing escapes to the caller's event loop. The program
// is ending from the failure on, so a close while the message is up ends it with status 1 too.
void runUnderErrorRule(ProgramEnd &programEnd, const std::function<void()> &handler,
                       const std::function<void(const std::string &message)> &present,
                       const std::function<void(int status)> &end);

// What a window runs its click handlers with: each under the error rule, a failure presented on
// the window, and the end of the program, by the error rule or by the window itself.
template<typename Window>
class HandlerRunner
{
public:
    // `stop` makes the toolkit end the program with the status given, once it is ending.
    HandlerRunner(ErrorPresenterOf<Window> &presenter, std::function<void(int status)> stop)
        : m_presenter(presenter), m_stop(std::move(stop))
    { }

    // A failure is presented on `window` as it is when the failure comes.
    void run(const Window &window, const std::function<void()> &handler)
    {
        runUnderErrorRule(
                m_end, handler,
                [this, &window](const std::string &message) {
                    m_presenter.present(window, message);
                },
                [this](int status) { end(status); });
    }

    // Ends the program with `status`; no further handler runs, not even one for an event that
    // was already queued.
    void end(int status)
    {
        m_end.begin(status);
        m_stop(status);
    }

    // The status the program ends with, once it is ending.
    int status() const { return m_end.status(); }

private:
    ErrorPresenterOf<Window> &m_presenter;
    std::function<void(int status)> m_stop;
    ProgramEnd m_end;
};

} // namespace tarvelo
