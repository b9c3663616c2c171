/*
 * The constructor does all the work: it picks the displays to probe from the environment, tries
 * them in turn and stops at the first that can be used. A probe that fails appends one reason to
 * m_reasons. Only when none succeeds are the reasons joined into m_problem, so those gathered
 * before a success are never shown.
 */
#include "app/linux/display_check.h"

#include "app/linux/platform_plugins.h"
#include "app/linux/wayland_display.h"
#include "interface/program_name.h"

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
    // qgetenv() gives an empty value both for an unset variable and for one set to nothing, so
    // both leave the choice to this check.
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
            // An entry such as "xcb:option" is reduced to "xcb". Splitting gives at least one
            // element even for an empty entry, so constFirst() has something to take. m_platform
            // stays empty in this branch, as the library reads the variable itself.
            const QByteArray name = entry.split(':').constFirst();
            if (name == "xcb")
                reached = reachX11();
            else if (name.startsWith("wayland"))
                reached = reachWayland(waylandDisplay.isEmpty() ? "wayland-0" : waylandDisplay);
            else
                reached = isInstalled(name); // the library finds out whether it starts
            if (reached)
                break;
        }
    }
    // With QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY all unset, the reasons read "DISPLAY is
    // not set; WAYLAND_DISPLAY is not set".
    if (!reached)
        m_problem = QString::fromUtf8(cannotReachADisplay) + m_reasons.join(QStringLiteral("; "));
}

bool DisplayCheck::isInstalled(const QByteArray &platform)
{
    const QStringList installed = installedPlatforms();
    if (installed.contains(QString::fromLocal8Bit(platform), Qt::CaseInsensitive))
        return true;
    m_reasons << QStringLiteral("QT_QPA_PLATFORM asks for the platform %1, which is not installed "
                                "(installed: %2)")
                         .arg(quoted(platform), installed.join(QStringLiteral(", ")));
    return false;
}

bool DisplayCheck::reachX11()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        m_reasons << QStringLiteral("DISPLAY is not set");
        return false;
    }
    // On success m_x11 keeps its connection, which release() gives up later.
    if (m_x11.open(display))
        return true;
    const QString refusal = m_x11.refusal();
    m_x11.close();
    if (refusal.isEmpty())
        m_reasons << QStringLiteral("the X display %1 does not answer").arg(quoted(display));
    else
        m_reasons << QStringLiteral("the X display %1 refused the connection (\"%2\"); usually "
                                    "XAUTHORITY does not name the file with its cookie, or the "
                                    "program runs as another user than the display's")
                             .arg(quoted(display), refusal);
    return false;
}

bool DisplayCheck::reachWayland(const QByteArray &name)
{
    // A compositor that handed over its connection needs no finding.
    const QByteArray socket = qgetenv("WAYLAND_SOCKET");
    if (!socket.isEmpty() && !isOpenSocket(socket)) {
        m_reasons << QStringLiteral("WAYLAND_SOCKET is %1, which is not the number of a "
                                    "connection the program was handed")
                             .arg(quoted(socket));
        return false;
    }
    // Only a relative name is looked up in XDG_RUNTIME_DIR; an absolute path or a handed-over
    // socket does without it. canReachWaylandDisplay() would fail here too, but could not say why.
    if (socket.isEmpty() && !name.startsWith('/')
        && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        m_reasons << QStringLiteral("the Wayland display %1 cannot be found: XDG_RUNTIME_DIR, the "
                                    "folder that holds it, is not set")
                             .arg(quoted(name));
        return false;
    }
    // A handed-over socket takes precedence: `name` is then not connected to and serves only for
    // the message below. Either way the plugin must be there too, because a compositor that
    // answers is of no use to Qt without it.
    if (!socket.isEmpty() || canReachWaylandDisplay(name)) {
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
