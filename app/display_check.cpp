/*
 * Decides in the constructor whether a display can be used, from the platform and display names in
 * the environment. Each reach method tries one display and, when it fails, adds its reason to
 * m_reasons before returning false. The reasons gather over all attempts and are joined into
 * m_problem only if none succeeded, so an early failure followed by a success reports nothing.
 */
#include "app/display_check.h"

#include "app/wayland_display.h"

namespace tarvelo {

namespace {

QString quoted(const QByteArray &value)
{
    return QLatin1Char('"') + QString::fromLocal8Bit(value) + QLatin1Char('"');
}

} // namespace

DisplayCheck::DisplayCheck()
{
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    const QByteArray waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    bool reached = false;
    // With no platform requested, X11 is tried first and Wayland only if that fails. m_platform is
    // set only on this path; a requested platform is left as the environment gives it.
    if (requested.isEmpty()) {
        if (reachX11())
            m_platform = "xcb";
        else if (!waylandDisplay.isEmpty() && reachWayland(waylandDisplay))
            m_platform = "wayland";
        else if (waylandDisplay.isEmpty())
            m_reasons << QStringLiteral("WAYLAND_DISPLAY is not set");
        reached = !m_platform.isEmpty();
    } else {
        // The library takes the first platform of a ";"-separated list that starts; options
        // follow a platform's name after a ":".
        for (const QByteArray &entry : requested.split(';')) {
            const QByteArray name = entry.split(':').constFirst();
            if (name == "xcb")
                reached = reachX11();
            else if (name.startsWith("wayland"))
                reached = reachWayland(waylandDisplay.isEmpty() ? "wayland-0" : waylandDisplay);
            else
                reached = true; // not a platform this check knows
            if (reached)
                break;
        }
    }
    if (!reached)
        m_problem
                = QStringLiteral("cannot reach a display: ") + m_reasons.join(QStringLiteral("; "));
}

bool DisplayCheck::reachX11()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        m_reasons << QStringLiteral("DISPLAY is not set");
        return false;
    }
    if (m_x11.open(display))
        return true;
    m_x11.close();
    m_reasons << QStringLiteral("the X display %1 does not answer").arg(quoted(display));
    return false;
}

bool DisplayCheck::reachWayland(const QByteArray &name)
{
    // A compositor that handed over its connection needs no finding.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") || canReachWaylandDisplay(name)) {
        if (hasQtWaylandPlugin())
            return true;
        m_reasons << QStringLiteral("the Wayland display %1 needs Qt's Wayland platform plugin "
                                    "(Debian package qt6-wayland)")
                             .arg(quoted(name));
        return false;
    }
    m_reasons << QStringLiteral("the Wayland display %1 does not answer").arg(quoted(name));
    return false;
}

} // namespace tarvelo
