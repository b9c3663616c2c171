#include "app/x11_display.h"

#include <xcb/xcb.h>

namespace tarvelo {

bool X11Display::open(const QByteArray &display)
{
    close();
    m_connection = xcb_connect(display.constData(), nullptr);
    return xcb_connection_has_error(m_connection) == 0;
}

void X11Display::close()
{
    // xcb wants even a failed connection handed back.
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

} // namespace tarvelo
