#pragma once

#include "app/linux/x11_display.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvelo {

// Finds out, before the GUI library starts, which display the program can reach, so that the
// library does not abort with a long diagnostic when there is none.
//
// With QT_QPA_PLATFORM unset, an X server that answers is taken first, also in a Wayland
// session (XWayland): only there do the window's fixed place and its missing task-bar entry
// hold. Otherwise a Wayland compositor is taken. A QT_QPA_PLATFORM naming xcb or wayland is
// checked the same way; any other platform (offscreen, vnc, ...) that is installed is left to
// the library.
//
// The check's X connection stays open until release(), so that a server with no other client
// does not reset itself before the library has connected.
class DisplayCheck
{
public:
    DisplayCheck();

    // Why no display can be reached, in one line, or an empty string when one can.
    const QString &problem() const { return m_problem; }

    // The platform plugin to ask the library for ("xcb" or "wayland"), or an empty string when
    // QT_QPA_PLATFORM makes the choice.
    const QByteArray &platform() const { return m_platform; }

    void release() { m_x11.close(); }

private:
    // Each returns whether that display answers, and otherwise adds why not to m_reasons.
    bool reachX11();
    bool reachWayland(const QByteArray &name);
    bool isInstalled(const QByteArray &platform);

    X11Display m_x11;
    QByteArray m_platform;
    QStringList m_reasons;
    QString m_problem;
};

} // namespace tarvelo
