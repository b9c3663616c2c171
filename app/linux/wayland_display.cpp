/*
 * Probes for what a Wayland start needs: a compositor's socket that accepts a connection, Qt's
 * plugin, or a descriptor inherited from a compositor. Nothing is kept open afterwards.
 */
#include "app/linux/wayland_display.h"

#include "app/linux/platform_plugins.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tarvelo {

bool canReachWaylandDisplay(const QByteArray &name)
{
    QByteArray path = name;
    if (!path.startsWith('/')) {
        const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeFolder.isEmpty())
            return false;
        // For example, "/run/user/1000" and "wayland-0" give "/run/user/1000/wayland-0".
        path = runtimeFolder + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, since the last byte must stay zero to end the
    // string; the zeroed address provides it.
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
    return installedPlatforms().contains(QLatin1String("wayland"), Qt::CaseInsensitive);
}

bool isOpenSocket(const QByteArray &value)
{
    bool isNumber = false;
    const int fd = value.toInt(&isNumber);
    struct stat status
    {
    };
    // The text must be a number, the descriptor open and its kind a socket: "1" fails while
    // standard output is a terminal or a file.
    return isNumber && fd >= 0 && ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace tarvelo
