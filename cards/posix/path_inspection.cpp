#include "cards/path_inspection.h"
#include "cards/no_replace_rename.h"
#include "cards/posix/entry_identity.h"
#include "cards/posix/fallback_rename.h"
#include "cards/posix/folder_listing.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif
#include <unistd.h>

namespace tarvelo {

namespace fs = std::filesystem;

namespace {

// Whether `folder` lists both names, each spelt exactly so.
bool listsBoth(const fs::path &folder, const std::string &first, const std::string &second)
{
    bool firstListed = false;
    bool secondListed = false;
    visitListedNames(folder.c_str(), [&](std::string_view name) {
        firstListed = firstListed || name == first;
        secondListed = secondListed || name == second;
        return firstListed && secondListed;
    });
    return firstListed && secondListed;
}

bool sameFolder(const fs::path &first, const fs::path &second)
{
    struct stat a = {};
    struct stat b = {};
    return first == second
            || (::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0
                && identityOf(a).sameEntry(identityOf(b)));
}

} // namespace

EntryKind entryKindAt(const fs::path &path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::File;
    switch (errno) {
    case ENOENT:
    case ENOTDIR: // a folder on the way to the last name is a file
        return EntryKind::Nothing;
    default:
        return EntryKind::Unknown;
    }
}

bool nameTheSameEntry(const fs::path &first, const fs::path &second)
{
    struct stat a = {};
    struct stat b = {};
    const std::string firstName = first.filename().native();
    const std::string secondName = second.filename().native();
    if (::lstat(first.c_str(), &a) != 0 || ::lstat(second.c_str(), &b) != 0 || firstName.empty()
        || firstName == "." || firstName == ".."
        || ::strcasecmp(firstName.c_str(), secondName.c_str()) != 0
        || !sameFolder(folderOf(first), folderOf(second)))
        return false;
    // Where each spelling has an inode number of its own, one that shows the same kind, size and
    // time stands for the same entry.
    const EntryIdentity firstEntry = identityOf(a);
    const EntryIdentity secondEntry = identityOf(b);
    if (!firstEntry.sameEntry(secondEntry)
        && (keepsInodeNumbers(first.c_str()) || !firstEntry.couldBeNameOf(secondEntry)))
        return false;
    // Two spellings that the folder lists each are two names (hard links) of the file.
    return firstName == secondName || !listsBoth(folderOf(first), firstName, secondName);
}

size_t longestNameIn(const fs::path &folder)
{
    struct statvfs volume = {};
    return ::statvfs(folder.c_str(), &volume) == 0 ? size_t(volume.f_namemax) : 0;
}

bool mayChangeFolder(const fs::path &folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string reservedDeviceNameOf(const fs::path &)
{
    return {};
}

fs::path unreachableShareOf(const fs::path &)
{
    return {};
}

bool isTakenInTheCurrentFolder(const fs::path &path)
{
    return !path.empty() && path.is_relative();
}

fs::path currentFolder()
{
    std::error_code noCurrentFolder;
    return fs::current_path(noCurrentFolder);
}

fs::path nameListedInOtherCase(const fs::path &path)
{
    return FileSystemCalls().nameInOtherCase(path.c_str());
}

bool keepsInodeNumbers(const char *path)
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

std::error_code lookUpEntry(const fs::path &path)
{
    struct stat status = {};
    return errnoError(::lstat(path.c_str(), &status) == 0 ? 0 : errno);
}

bool movesFolderIntoItself(const fs::path &from, const fs::path &to)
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
        inside = identityOf(here).sameEntry(identityOf(moving));
        const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat up = {};
        const bool atRoot = parent >= 0 && ::fstat(parent, &up) == 0
                && identityOf(up).sameEntry(identityOf(here));
        ::close(fd);
        fd = parent;
        if (atRoot)
            break;
    }
    if (fd >= 0)
        ::close(fd);
    return inside;
}

std::string systemErrorText(const std::error_code &error)
{
    // The "C" locale's words are English on every POSIX system. Every code here is an errno value.
    const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    std::string text
            = english ? ::strerror_l(error.value(), english) : std::strerror(error.value());
    if (english)
        ::freelocale(english);
    return text;
}

} // namespace tarvelo
