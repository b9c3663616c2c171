#include "cards/no_replace_rename.h"
#include "cards/posix/fallback_rename.h"

#include <cerrno>
#include <cstdio>

namespace tarvelo {

RenameResult renameWithoutReplacing(const std::filesystem::path &from,
                                    const std::filesystem::path &to)
{
    if (::renamex_np(from.c_str(), to.c_str(), RENAME_EXCL) == 0)
        return {};
    const int error = errno;
    // Some file systems (network and FUSE ones among them) cannot honour RENAME_EXCL and answer
    // ENOTSUP. EINVAL is not one of them: it means a folder moved into itself, among others.
    if (error != ENOTSUP)
        return {errnoError(error)};
    return renameByLinkOrPlaceholder(from.c_str(), to.c_str(), FileSystemCalls());
}

} // namespace tarvelo
