#pragma once

#include <QByteArray>

namespace tarvelo {

// Whether a Wayland compositor answers at `name` (a WAYLAND_DISPLAY value): an absolute socket
// path, or a socket's name in XDG_RUNTIME_DIR, as the Wayland client library takes it.
bool canReachWaylandDisplay(const QByteArray &name);

// Whether Qt's Wayland platform plugin is installed (Debian's qt6-wayland).
bool hasQtWaylandPlugin();

// Whether `value` (a WAYLAND_SOCKET value) is the number of a socket this process holds open, as
// a compositor that starts a client hands its connection over.
bool isOpenSocket(const QByteArray &value);

} // namespace tarvelo
