#include "app/display_check.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace tarvelo {

QString displayProblem()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return {};

    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("cannot reach a display: DISPLAY is not set");

    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return QStringLiteral("cannot reach the display \"%1\"")
                .arg(QString::fromLocal8Bit(display));
    return {};
}

} // namespace tarvelo
