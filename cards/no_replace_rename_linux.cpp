#include "cards/no_replace_rename.h"
#include "cards/posix_fallback_rename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace tarvelo {

int renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray oldName = QFile::encodeName(from);
    const QByteArray newName = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, oldName.constData(), AT_FDCWD, newName.constData(), RENAME_NOREPLACE)
        == 0)
        return 0;
    const int error = errno;
    // EINVAL: this file system cannot honour RENAME_NOREPLACE (FUSE exFAT and FAT, bindfs);
    // ENOSYS: the kernel has no renameat2.
    if (error != EINVAL && error != ENOSYS)
        return error;
    return renameByLinkOrPlaceholder(oldName.constData(), newName.constData(), FileSystemCalls());
}

} // namespace tarvelo
