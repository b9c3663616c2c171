/*
 * Answers questions about paths from read-only system calls, so that a failed rename can be
 * explained. Most answers come from one call, with a failure folded into the returned value rather
 * than thrown. Telling whether two paths are one entry takes more: names, folders, identities and
 * finally the folder's own listing are compared in turn.
 */
#include "cards/path_look.h"
#include "cards/posix_fallback_rename.h"

#include <cerrno>
#include <dirent.h>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tarvelo {

namespace fs = std::filesystem;

namespace {

// Whether `folder` lists an entry spelt exactly `name`.
bool lists(const fs::path &folder, const std::string &name)
{
    // A folder that cannot be opened counts as not listing the name, which leads nameTheSameEntry
    // to answer that the spellings are one entry.
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(listing))
        if (name == entry->d_name) {
            found = true;
            break;
        }
    ::closedir(listing);
    return found;
}

// Equal text settles it without a look; otherwise device and inode do, so "." and "./a/.." can
// match.
bool sameFolder(const fs::path &first, const fs::path &second)
{
    struct stat a = {};
    struct stat b = {};
    return first == second
            || (::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0
                && a.st_dev == b.st_dev && a.st_ino == b.st_ino);
}

} // namespace

EntryKind entryKindAt(const fs::path &path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::File;
    switch (errno) {
    case ENOENT:
        return EntryKind::Nothing;
    case ENOTDIR:
        return EntryKind::PastAFile;
    default:
        return EntryKind::Unknown;
    }
}

// On a volume that ignores case and lists only "Card.mcr", "card.mcr" reaches the same inode but
// is not listed, so both are one entry. If both spellings are listed, they are two links and the
// answer is false.
bool nameTheSameEntry(const fs::path &first, const fs::path &second)
{
    struct stat a = {};
    struct stat b = {};
    const std::string firstName = first.filename().native();
    const std::string secondName = second.filename().native();
    // lstat looks at a symlink itself, so a link to the card is not taken for the card.
    if (::lstat(first.c_str(), &a) != 0 || ::lstat(second.c_str(), &b) != 0 || firstName.empty()
        || firstName == "." || firstName == ".."
        || ::strcasecmp(firstName.c_str(), secondName.c_str()) != 0
        || !sameFolder(folderOf(first), folderOf(second)))
        return false;
    // Some FUSE file systems number each spelling of a name on its own: there, an entry that
    // shows the same kind, size and time stands for the same one.
    const bool sameFile = (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
            || (!FileSystemCalls().keepsInodeNumbers(first.c_str()) && a.st_dev == b.st_dev
                && a.st_mode == b.st_mode && a.st_size == b.st_size
                && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec);
    if (!sameFile)
        return false;
    // Two spellings that the folder lists each are two names (hard links) of the file.
    return firstName == secondName
            || !(lists(folderOf(first), firstName) && lists(folderOf(first), secondName));
}

size_t longestNameIn(const fs::path &folder)
{
    struct statvfs volume = {};
    return ::statvfs(folder.c_str(), &volume) == 0 ? size_t(volume.f_namemax) : 0;
}

bool mayChangeFolder(const fs::path &folder)
{
    // Adding or removing a name needs both write and search permission on the folder; access()
    // checks them for the real user ID, not the effective one.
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
    // An empty path also counts as relative, so it is excluded first.
    return !path.empty() && path.is_relative();
}

fs::path currentFolder()
{
    // With an error code passed, current_path returns an empty path on failure instead of
    // throwing.
    std::error_code noCurrentFolder;
    return fs::current_path(noCurrentFolder);
}

fs::path nameListedInOtherCase(const fs::path &path)
{
    return FileSystemCalls().nameInOtherCase(path.c_str());
}

} // namespace tarvelo
