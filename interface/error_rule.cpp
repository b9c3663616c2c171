/*
 * Turns whatever a handler throws into a message shown to the user, then ends the program.
 */
#include "interface/error_rule.h"

#include "interface/exit_status.h"

#include <exception>

namespace tarvelo {

void runUnderErrorRule(ProgramEnd &programEnd, const std::function<void()> &handler,
                       const std::function<void(const std::string &message)> &present,
                       const std::function<void(int status)> &end)
{
    if (programEnd.isEnding())
        return;
    std::string message;
    try {
        handler();
        return;
    } catch (const std::exception &error) {
        message = error.what();
    } catch (...) {
        message = "An unknown error occurred.";
    }
    // Comes before present, so that a handler started while the message is up returns at the
    // isEnding check.
    programEnd.begin(exitStatus::failed);
    present(message);
    end(exitStatus::failed);
}

} // namespace tarvelo
