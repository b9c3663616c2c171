// Preloaded into the program, this makes the folder named by $TARVELO_FAKE_FS behave like a
// network file system whose client cannot rename without replacing: renameat2() answers EINVAL
// there. With $TARVELO_FAKE_FS_LOST_REPLIES=1 linkat() and unlink() carry out their work and
// then report an error, as a lost reply does; with $TARVELO_FAKE_FS_REFUSE_UNLINK=1 unlink()
// refuses (EACCES) and does nothing. Paths elsewhere are left alone.
// With $TARVELO_FAKE_FS_FULL=1 it is a full FAT volume: no hard links (EPERM), a create refused
// with EPERM, and no free block. With $TARVELO_FAKE_FS_TOUCH_AT_LINK=1 it is a FUSE volume (as
// bindfs is) on which another program touches the new name as the link is made.
// With $TARVELO_FAKE_FS_KILL_AT_RENAME=PID, set on a real FUSE mount, the FUSE server PID is
// killed at rename(), which is then made on the ended volume.

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Whether `path` (relative ones against the current folder) lies in the fake file system.
bool inFakeFileSystem(const char *path)
{
    const char *root = std::getenv("TARVELO_FAKE_FS");
    if (!root || !*root || !path)
        return false;
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char here[4096];
        if (!::getcwd(here, sizeof here))
            return false;
        full = std::string(here) + "/" + full;
    }
    const std::string prefix = std::string(root) + "/";
    return full.compare(0, prefix.size(), prefix) == 0;
}

bool isSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && std::strcmp(value, "1") == 0;
}

bool losesReplies()
{
    return isSet("TARVELO_FAKE_FS_LOST_REPLIES");
}

template<typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int renameat2(int oldFolder, const char *oldPath, int newFolder, const char *newPath,
                         unsigned int flags)
{
    if ((flags & RENAME_NOREPLACE) && (inFakeFileSystem(oldPath) || inFakeFileSystem(newPath))) {
        errno = EINVAL;
        return -1;
    }
    using Renameat2 = int (*)(int, const char *, int, const char *, unsigned int);
    return real<Renameat2>("renameat2")(oldFolder, oldPath, newFolder, newPath, flags);
}

extern "C" int linkat(int oldFolder, const char *oldPath, int newFolder, const char *newPath,
                      int flags)
{
    if (isSet("TARVELO_FAKE_FS_FULL") && inFakeFileSystem(newPath)) {
        errno = EPERM;
        return -1;
    }
    using Linkat = int (*)(int, const char *, int, const char *, int);
    const int result = real<Linkat>("linkat")(oldFolder, oldPath, newFolder, newPath, flags);
    if (result == 0 && isSet("TARVELO_FAKE_FS_TOUCH_AT_LINK") && inFakeFileSystem(newPath)) {
        // The times of long ago, so that they differ from the card's as it was looked at.
        const struct timespec times[2] = {{1, 0}, {1, 0}};
        ::utimensat(newFolder, newPath, times, AT_SYMLINK_NOFOLLOW);
    }
    if (result == 0 && losesReplies() && inFakeFileSystem(newPath)) {
        errno = EIO;
        return -1;
    }
    return result;
}

extern "C" int unlink(const char *path)
{
    if (isSet("TARVELO_FAKE_FS_REFUSE_UNLINK") && inFakeFileSystem(path)) {
        errno = EACCES;
        return -1;
    }
    using Unlink = int (*)(const char *);
    const int result = real<Unlink>("unlink")(path);
    if (result == 0 && losesReplies() && inFakeFileSystem(path)) {
        errno = ENOENT;
        return -1;
    }
    return result;
}

namespace {

// A create in the fake file system, refused as a full FAT volume refuses it.
bool refusedCreate(const char *path, int flags)
{
    return (flags & O_CREAT) && isSet("TARVELO_FAKE_FS_FULL") && inFakeFileSystem(path);
}

// The volume's type as the fake file system shows it: FUSE's where it stands for bindfs.
void showAsFuse(const char *path, struct statfs *volume)
{
    if (isSet("TARVELO_FAKE_FS_TOUCH_AT_LINK") && inFakeFileSystem(path))
        volume->f_type = 0x65735546;
}

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    if (refusedCreate(path, flags)) {
        errno = EPERM;
        return -1;
    }
    using Open = int (*)(const char *, int, ...);
    return real<Open>("open")(path, flags, mode);
}

// The same call where the large-file name is used; one function on 64-bit systems.
extern "C" int open64(const char *path, int flags, ...) __attribute__((alias("open")));

extern "C" int statvfs(const char *path, struct statvfs *volume)
{
    using Statvfs = int (*)(const char *, struct statvfs *);
    const int result = real<Statvfs>("statvfs")(path, volume);
    if (result == 0 && isSet("TARVELO_FAKE_FS_FULL") && inFakeFileSystem(path))
        volume->f_bavail = volume->f_bfree = 0;
    return result;
}

extern "C" int statfs(const char *path, struct statfs *volume)
{
    using Statfs = int (*)(const char *, struct statfs *);
    const int result = real<Statfs>("statfs")(path, volume);
    if (result == 0)
        showAsFuse(path, volume);
    return result;
}

extern "C" int rename(const char *from, const char *to)
{
    // The server ends as the rename is made: once it is gone, the volume answers ENOTCONN.
    if (const char *server = std::getenv("TARVELO_FAKE_FS_KILL_AT_RENAME")) {
        ::kill(pid_t(std::atoi(server)), SIGKILL);
        struct stat status = {};
        for (int tries = 0; tries < 200; tries++) {
            if (::stat(to, &status) != 0 && errno == ENOTCONN)
                break;
            ::usleep(10000);
        }
    }
    using Rename = int (*)(const char *, const char *);
    return real<Rename>("rename")(from, to);
}
