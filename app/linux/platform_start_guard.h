#pragma once

class QString;

namespace tarvelo {

// Holds back the GUI library's messages while it starts its platform, so that a start that
// fails is told in one line. A fatal error of the library (a platform that cannot start) ends
// the program at once with that line and exit status 2, instead of an abort and a core file.
class PlatformStartGuard
{
public:
    PlatformStartGuard();
    ~PlatformStartGuard() { end(); }
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;

    // The platform has started: the library's messages go out as usual again, the held-back
    // ones first.
    void end();

    // Prints `problem` as the program's one line instead of the held-back messages.
    void reportFailure(const QString &problem);

private:
    bool m_ended = false;
};

} // namespace tarvelo
