/*
 * Two independent probes that keep nothing open: one connects to the display's socket and closes
 * it at once, the other looks for the plugin's file without loading it.
 */
#include "app/wayland_display.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tarvelo {

bool canReachWaylandDisplay(const QByteArray &name)
{
    QByteArray path = name;
    // An absolute name is used as it stands; "wayland-0" under /run/user/1000 becomes
    // /run/user/1000/wayland-0.
    if (!path.startsWith('/')) {
        const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeFolder.isEmpty())
            return false;
        path = runtimeFolder + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating NUL, left by the zeroed address, needs room too: a 108-byte sun_path takes
    // at most 107 bytes.
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return false;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the sockets API's own cast
    const bool reached
            = ::connect(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof(address))
            == 0;
    ::close(socketFd);
    return reached;
}

bool hasQtWaylandPlugin()
{
    QStringList folders = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"))
                                  .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // Qt's own plugin folder is searched last, after those the environment names.
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString &folder : folders)
        if (QFileInfo::exists(folder + QStringLiteral("/platforms/libqwayland-generic.so")))
            return true;
    return false;
}

} // namespace tarvelo
