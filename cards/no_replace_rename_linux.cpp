#include "cards/no_replace_rename.h"
#include "cards/posix_fallback_rename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace tarvelo {

int renameWithoutReplacing(const std::filesystem::path &from, const std::filesystem::path &to)
{
    const char *oldName = from.c_str();
    const char *newName = to.c_str();
    if (::renameat2(AT_FDCWD, oldName, AT_FDCWD, newName, RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    // EINVAL: this file system cannot honour RENAME_NOREPLACE (FUSE exFAT and FAT, bindfs);
    // ENOSYS: the kernel has no renameat2.
    if (error != EINVAL && error != ENOSYS)
        return error;
    return renameByLinkOrPlaceholder(oldName, newName, FileSystemCalls());
}

} // namespace tarvelo
