#include "app/linux/x11_display.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>

namespace tarvelo {

namespace {

// Catches what is written to standard error while it lives. xcb writes a server's reason for
// refusing a connection there itself, before the program could say what it means.
class StandardErrorCatch
{
public:
    StandardErrorCatch()
    {
        // Non-blocking both ways: a reason longer than the pipe holds is cut, never waited on.
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        m_readEnd = ends[0];
        m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (m_saved < 0 || ::dup2(ends[1], STDERR_FILENO) < 0) {
            ::close(m_saved);
            m_saved = -1;
        }
        ::close(ends[1]);
    }
    ~StandardErrorCatch()
    {
        restore();
        if (m_readEnd >= 0)
            ::close(m_readEnd);
    }
    StandardErrorCatch(const StandardErrorCatch &) = delete;
    StandardErrorCatch &operator=(const StandardErrorCatch &) = delete;

    // Puts standard error back and returns what was caught.
    QByteArray release()
    {
        restore();
        QByteArray caught;
        char buffer[4096];
        ssize_t length = 0;
        while (m_readEnd >= 0 && (length = ::read(m_readEnd, buffer, sizeof buffer)) > 0)
            caught.append(buffer, length);
        return caught;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    int m_readEnd = -1;
    int m_saved = -1;
};

} // namespace

bool X11Display::open(const QByteArray &display)
{
    close();
    StandardErrorCatch standardError;
    m_connection = xcb_connect(display.constData(), nullptr);
    const QByteArray reason = standardError.release().trimmed();
    const bool taken = xcb_connection_has_error(m_connection) == 0;
    m_refusal = taken ? QString() : QString::fromLocal8Bit(reason).simplified();
    return taken;
}

void X11Display::close()
{
    // xcb wants even a failed connection handed back.
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

} // namespace tarvelo
