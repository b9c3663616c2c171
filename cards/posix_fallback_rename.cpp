#include "cards/posix_fallback_rename.h"
#include "cards/no_replace_rename.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif
#include <unistd.h>

namespace tarvelo {

namespace {

int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}

EntryIdentity identityOf(const struct stat &status)
{
    return {status.st_dev,  status.st_ino,  S_ISDIR(status.st_mode),
            status.st_mode, status.st_size, status.st_mtim};
}

// link() answers these where the file system has no hard links, or none for this kind of entry
// (a folder, say): then a placeholder has to claim the new name instead.
bool hardLinksUnavailable(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS
            || error == EMLINK;
}

// What the fallback sees at its two paths, looked at afresh each time it asks.
class Paths
{
public:
    Paths(const char *from, const char *to, const FileSystemCalls &calls)
        : m_from(from), m_to(to), m_calls(calls), m_keepsInodeNumbers(calls.keepsInodeNumbers(from))
    { }

    // Whether `path` is the placeholder this attempt made (always looked at by the one name).
    bool is(const char *path, const EntryIdentity &identity) const
    {
        EntryIdentity there;
        return m_calls.lookAt(path, there) == 0 && there.sameEntry(identity);
    }
    // Whether `path` is the entry to move, by either of its names. Where the file system numbers
    // each name of its own, a name that looks alike in every other way is taken for it.
    bool isEntry(const char *path, const EntryIdentity &entry) const
    {
        EntryIdentity there;
        if (m_calls.lookAt(path, there) != 0)
            return false;
        return there.sameEntry(entry) || (!m_keepsInodeNumbers && there.looksAlike(entry));
    }
    bool isGone(const char *path) const
    {
        EntryIdentity there;
        return m_calls.lookAt(path, there) == ENOENT;
    }
    // The entry has left `from` and is at `to`: the move is done, whatever a call reported.
    bool moved(const EntryIdentity &entry) const { return isGone(m_from) && isEntry(m_to, entry); }

private:
    const char *m_from;
    const char *m_to;
    const FileSystemCalls &m_calls;
    bool m_keepsInodeNumbers;
};

RenameResult byHardLink(const char *from, const char *to, const EntryIdentity &entry,
                        const FileSystemCalls &calls, const Paths &paths)
{
    const int unlinkError = calls.unlink(from);
    if (unlinkError == 0 || paths.moved(entry))
        return {};
    // Our own second name goes again, but only while the entry still has its old one: without
    // it, the name at `to` may be the entry's last.
    if (!paths.isEntry(from, entry) || !paths.isEntry(to, entry))
        return {unlinkError};
    if (calls.unlink(to) != 0 && paths.isEntry(to, entry))
        return {unlinkError, LeftBehind::SecondName};
    return {unlinkError};
}

RenameResult byPlaceholder(const char *from, const char *to, const EntryIdentity &entry,
                           const FileSystemCalls &calls, const Paths &paths)
{
    // An exclusive create never replaces anything; the rename then only ever replaces the
    // placeholder made here. A folder can only be renamed onto an empty folder.
    Placeholder made;
    if (const int error = entry.folder ? calls.makeFolder(to, made) : calls.createFile(to, made))
        return {error};
    const EntryIdentity &placeholder = made.identity();
    // Nothing else happens between the create and the rename.
    if (!paths.is(to, placeholder))
        return {EEXIST};
    made.release();
    const int renameError = calls.rename(from, to);
    if (renameError == 0 || paths.moved(entry))
        return {};
    if (!paths.is(to, placeholder))
        return {renameError};
    const int undoError = entry.folder ? calls.removeFolder(to) : calls.unlink(to);
    if (undoError != 0 && paths.is(to, placeholder))
        return {renameError, entry.folder ? LeftBehind::EmptyFolder : LeftBehind::EmptyFile};
    return {renameError};
}

} // namespace

int FileSystemCalls::link(const char *from, const char *to) const
{
    return errorOf(::linkat(AT_FDCWD, from, AT_FDCWD, to, 0));
}

int FileSystemCalls::unlink(const char *path) const
{
    return errorOf(::unlink(path));
}

int FileSystemCalls::rename(const char *from, const char *to) const
{
    return errorOf(::rename(from, to));
}

Placeholder::~Placeholder()
{
    release();
}

void Placeholder::release()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

int Placeholder::hold(int descriptor)
{
    if (descriptor < 0)
        return errno;
    m_descriptor = descriptor;
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return errno;
    m_identity = identityOf(status);
    return 0;
}

int FileSystemCalls::createFile(const char *path, Placeholder &made) const
{
    return made.hold(::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

int FileSystemCalls::makeFolder(const char *path, Placeholder &made) const
{
    if (::mkdir(path, 0700) != 0)
        return errno;
    const int error = made.hold(::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A folder this attempt cannot hold goes again at once (rmdir only removes it while empty).
    if (error != 0)
        ::rmdir(path);
    return error;
}

int FileSystemCalls::removeFolder(const char *path) const
{
    return errorOf(::rmdir(path));
}

bool FileSystemCalls::keepsInodeNumbers(const char *path) const
{
#ifdef __linux__
    constexpr long fuseMagic = 0x65735546;
    struct statfs volume = {};
    return ::statfs(path, &volume) != 0 || volume.f_type != fuseMagic;
#else
    (void)path;
    return true;
#endif
}

int FileSystemCalls::lookAt(const char *path, EntryIdentity &identity) const
{
    struct stat status = {};
    if (::lstat(path, &status) != 0)
        return errno;
    identity = identityOf(status);
    return 0;
}

RenameResult renameByLinkOrPlaceholder(const char *from, const char *to,
                                       const FileSystemCalls &calls)
{
    // Which entry is to move, before anything is done.
    EntryIdentity entry;
    if (const int error = calls.lookAt(from, entry))
        return {error};
    const Paths paths(from, to, calls);
    // Whatever is at `to` now is not ours; a link that fails but leaves the entry at `to` can
    // then only have been made by this attempt.
    EntryIdentity there;
    if (const int error = calls.lookAt(to, there); error != ENOENT)
        return {error == 0 ? EEXIST : error};

    int linkError = calls.link(from, to);
    if (linkError != 0 && paths.isEntry(to, entry))
        linkError = 0;
    if (linkError == 0)
        return byHardLink(from, to, entry, calls, paths);
    if (!hardLinksUnavailable(linkError))
        return {linkError};
    return byPlaceholder(from, to, entry, calls, paths);
}

// The same on every POSIX system, so these live here rather than in each platform's file.
int lookUpEntry(const std::filesystem::path &path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 ? 0 : errno;
}

bool movesFolderIntoItself(const std::filesystem::path &from, const std::filesystem::path &to)
{
    struct stat moving = {};
    if (::lstat(from.c_str(), &moving) != 0 || !S_ISDIR(moving.st_mode))
        return false;
    // The folder `to` would go into, without its last name (and any slashes after it).
    std::string folder = to.native();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash + 1);
    // Up from there through "..", as the system resolves it, to the root.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool inside = false;
    while (fd >= 0 && !inside) {
        struct stat here = {};
        if (::fstat(fd, &here) != 0)
            break;
        inside = here.st_dev == moving.st_dev && here.st_ino == moving.st_ino;
        const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat up = {};
        const bool atRoot = parent >= 0 && ::fstat(parent, &up) == 0 && up.st_dev == here.st_dev
                && up.st_ino == here.st_ino;
        ::close(fd);
        fd = parent;
        if (atRoot)
            break;
    }
    if (fd >= 0)
        ::close(fd);
    return inside;
}

std::string systemErrorText(int error)
{
    // The "C" locale's words are English on every POSIX system.
    const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    std::string text = english ? ::strerror_l(error, english) : std::strerror(error);
    if (english)
        ::freelocale(english);
    return text;
}

} // namespace tarvelo
