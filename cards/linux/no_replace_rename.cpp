#include "cards/no_replace_rename.h"
#include "cards/posix/fallback_rename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace tarvelo {

RenameResult renameWithoutReplacing(const std::filesystem::path &from,
                                    const std::filesystem::path &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    const int error = errno;
    // EINVAL: this file system cannot honour RENAME_NOREPLACE. In-kernel ones do (ext4, XFS,
    // Btrfs, tmpfs, FAT and exFAT among them), and so does the SMB/CIFS client; the NFS client
    // and FUSE file systems without it (sshfs, bindfs, rclone, smbnetfs, davfs2) answer EINVAL. So
    // does a folder moved into itself, which no fallback step may try. ENOSYS: the kernel has no
    // renameat2.
    if ((error != EINVAL && error != ENOSYS) || movesFolderIntoItself(from, to))
        return {errnoError(error)};
    return renameByLinkOrPlaceholder(from.c_str(), to.c_str(), FileSystemCalls());
}

} // namespace tarvelo
