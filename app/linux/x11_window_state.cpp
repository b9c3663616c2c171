#include "app/linux/x11_window_state.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>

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

// The X11 connection, or null on other platforms. These may offer the X11 interface too,
// without a connection (offscreen does).
xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Makes the native window of `window`, and gives it the menu type with `fallbackType` beside
// it, and, if asked, no task-bar entry.
void hintMenuType(xcb_connection_t *connection, QWidget &window, const char *fallbackType,
                  bool skipTaskbar)
{
    // The questions go out before the native window is made, so their answers come in while Qt
    // makes it, instead of the start waiting a round trip for each.
    const char *const names[] = {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_MENU", fallbackType,
                                 "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = askForAtom(connection, names[i]);
    xcb_flush(connection);
    const auto nativeWindow = static_cast<xcb_window_t>(window.winId());
    xcb_atom_t atoms[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        atoms[i] = atomOf(connection, cookies[i]);
        if (atoms[i] == XCB_ATOM_NONE)
            return;
    }
    const auto [type, menuType, otherType, state, skipTaskbarState] = atoms;
    // Qt writes the type when it makes the native window and not again at the show. It merges
    // its own states into what the property already holds when it maps the window, so this entry
    // survives the show. The requests need no flush of their own: they go out ahead of the map
    // request, on the same connection.
    const xcb_atom_t types[] = {menuType, otherType};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, nativeWindow, type, XCB_ATOM_ATOM, 32,
                        std::size(types), types);
    if (skipTaskbar)
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, nativeWindow, state, XCB_ATOM_ATOM,
                            32, 1, &skipTaskbarState);
}

} // namespace

void hintCloseBoxOnly(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    // Qt makes a tool window transient for its own group leader, for which KWin offers minimise:
    // a plain window, typed below, is transient for nothing. The change of type takes the place
    // for the frame's: the inside goes back to its own.
    const QRect inside = window.geometry();
    window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    window.setGeometry(inside);
    hintMenuType(connection, window, "_NET_WM_WINDOW_TYPE_UTILITY", true);
}

void hintDialogCloseBoxOnly(QWidget &dialog)
{
    if (xcb_connection_t *connection = x11Connection())
        hintMenuType(connection, dialog, "_NET_WM_WINDOW_TYPE_DIALOG", false);
}

} // namespace tarvelo
