#include "cards/posix_fallback_rename.h"
#include "cards/no_replace_rename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelo {

namespace {

int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}

// link() answers these where the file system has no hard links, or none for this kind of entry
// (a folder, say): then a placeholder has to claim the new name instead.
bool hardLinksUnavailable(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS
            || error == EMLINK;
}

} // namespace

int FileSystemCalls::link(const char *from, const char *to) const
{
    return errorOf(::link(from, to));
}

int FileSystemCalls::unlink(const char *path) const
{
    return errorOf(::unlink(path));
}

int FileSystemCalls::rename(const char *from, const char *to) const
{
    return errorOf(::rename(from, to));
}

int FileSystemCalls::createFile(const char *path) const
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

int FileSystemCalls::makeFolder(const char *path) const
{
    return errorOf(::mkdir(path, 0700));
}

int FileSystemCalls::removeFolder(const char *path) const
{
    return errorOf(::rmdir(path));
}

int FileSystemCalls::isFolder(const char *path, bool &folder) const
{
    struct stat status = {};
    if (::lstat(path, &status) != 0)
        return errno;
    folder = S_ISDIR(status.st_mode);
    return 0;
}

int renameByLinkOrPlaceholder(const char *from, const char *to, const FileSystemCalls &calls)
{
    // link() never replaces anything, so once it succeeds the new name is ours.
    const int linkError = calls.link(from, to);
    if (linkError == 0) {
        const int unlinkError = calls.unlink(from);
        if (unlinkError != 0)
            calls.unlink(to);
        return unlinkError;
    }
    if (!hardLinksUnavailable(linkError))
        return linkError;

    // An exclusive create never replaces anything either; the rename then only ever replaces
    // the placeholder made here. A folder can only be renamed onto an empty folder.
    bool folder = false;
    if (const int error = calls.isFolder(from, folder))
        return error;
    if (const int error = folder ? calls.makeFolder(to) : calls.createFile(to))
        return error;
    const int renameError = calls.rename(from, to);
    if (renameError != 0) {
        if (folder)
            calls.removeFolder(to);
        else
            calls.unlink(to);
    }
    return renameError;
}

// The same on every POSIX system, so it lives here rather than in each platform's file.
int lookUpEntry(const std::filesystem::path &path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 ? 0 : errno;
}

} // namespace tarvelo
