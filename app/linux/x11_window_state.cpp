#include "app/linux/x11_window_state.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace tarvelo {

namespace {

xcb_intern_atom_cookie_t askForAtom(xcb_connection_t *connection, const char *name)
{
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
}

xcb_atom_t atomOf(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

void keepOutOfTaskbar(QWidget &window)
{
    // Other platforms may offer the X11 interface too, without a connection (offscreen does).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Both questions go out before the native window is made, so their answers come in while
    // Qt makes it, instead of the start waiting two round trips for them.
    const xcb_intern_atom_cookie_t stateCookie = askForAtom(connection, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t skipTaskbarCookie
            = askForAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    xcb_flush(connection);
    const auto nativeWindow = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = atomOf(connection, stateCookie);
    const xcb_atom_t skipTaskbar = atomOf(connection, skipTaskbarCookie);
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    // Qt's tool flag only sets the utility window type. Qt merges its own states into what the
    // property already holds when it maps the window, so this entry survives the show. The
    // request needs no flush of its own: it goes out ahead of the map request, on the same
    // connection.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, nativeWindow, state, XCB_ATOM_ATOM, 32, 1,
                        &skipTaskbar);
}

} // namespace tarvelo
