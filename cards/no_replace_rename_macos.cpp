#include "cards/no_replace_rename.h"
#include "cards/posix_fallback_rename.h"

#include <cerrno>
#include <cstdio>

namespace tarvelo {

int renameWithoutReplacing(const std::filesystem::path &from, const std::filesystem::path &to)
{
    const char *oldName = from.c_str();
    const char *newName = to.c_str();
    if (::renamex_np(oldName, newName, RENAME_EXCL) == 0)
        return 0;
    const int error = errno;
    // Some file systems (network and FUSE ones among them) cannot honour RENAME_EXCL.
    if (error != ENOTSUP && error != EINVAL)
        return error;
    return renameByLinkOrPlaceholder(oldName, newName, FileSystemCalls());
}

} // namespace tarvelo
