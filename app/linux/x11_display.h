#pragma once

#include <QByteArray>
#include <QString>

struct xcb_connection_t;

namespace tarvelo {

// A connection to an X server, opened only to find out whether the server can be reached.
//
// It stays open until close(). An X server with no other client resets itself the moment its
// last client leaves, and refuses connections while it does; holding the connection until the
// GUI library has connected keeps that from happening in between.
class X11Display
{
public:
    X11Display() = default;
    ~X11Display() { close(); }
    X11Display(const X11Display &) = delete;
    X11Display &operator=(const X11Display &) = delete;

    // Connects to `display` (a DISPLAY value). Returns whether the server took the connection.
    bool open(const QByteArray &display);
    void close();

    // After a failed open(): the reason the server gave for refusing the connection (no
    // authorisation, say), or an empty text when no server answered.
    const QString &refusal() const { return m_refusal; }

private:
    xcb_connection_t *m_connection = nullptr;
    QString m_refusal;
};

} // namespace tarvelo
