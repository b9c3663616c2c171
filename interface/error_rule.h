#pragma once

#include <functional>
#include <string>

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
    int m_status = 0;
};

// Runs one click handler under the error rule, unless the program is ending. Handlers catch
// nothing: a failure abandons the handler where it happened (earlier steps stay done), its
// message (UTF-8) goes to `present`, which returns once the user has dismissed it, and then
// `end` ends the program with status 1. Nothing escapes to the caller's event loop. The program
// is ending from the failure on, so a close while the message is up ends it with status 1 too.
void runUnderErrorRule(ProgramEnd &programEnd, const std::function<void()> &handler,
                       const std::function<void(const std::string &message)> &present,
                       const std::function<void(int status)> &end);

} // namespace tarvelo
