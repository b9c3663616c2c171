#include "cards/no_replace_rename.h"
#include "cards/posix_fallback_rename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

namespace tarvelo {

int renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray oldName = QFile::encodeName(from);
    const QByteArray newName = QFile::encodeName(to);
    if (::renamex_np(oldName.constData(), newName.constData(), RENAME_EXCL) == 0)
        return 0;
    const int error = errno;
    // Some file systems (network and FUSE ones among them) cannot honour RENAME_EXCL.
    if (error != ENOTSUP && error != EINVAL)
        return error;
    return renameByLinkOrPlaceholder(oldName.constData(), newName.constData(), FileSystemCalls());
}

} // namespace tarvelo
