// Preloaded into the program, this makes the folder named by $TARVELO_FAKE_FS behave like a
// network file system whose client cannot rename without replacing: renameat2() answers EINVAL
// there. With $TARVELO_FAKE_FS_LOST_REPLIES=1 linkat() and unlink() carry out their work and
// then report an error, as a lost reply does; with $TARVELO_FAKE_FS_REFUSE_UNLINK=1 unlink()
// refuses (EACCES) and does nothing. Paths elsewhere are left alone.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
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
    using Linkat = int (*)(int, const char *, int, const char *, int);
    const int result = real<Linkat>("linkat")(oldFolder, oldPath, newFolder, newPath, flags);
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
