#include "app/display_check.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace tarvelo {

DisplayCheck::DisplayCheck()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return;

    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        m_problem = QStringLiteral("cannot reach a display: DISPLAY is not set");
        return;
    }

    m_connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(m_connection) != 0)
        m_problem = QStringLiteral("cannot reach the display \"%1\"")
                            .arg(QString::fromLocal8Bit(display));
}

DisplayCheck::~DisplayCheck()
{
    release();
}

void DisplayCheck::release()
{
    // xcb wants even a failed connection handed back.
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

} // namespace tarvelo
