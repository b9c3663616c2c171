#pragma once

#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

namespace tarvelo {

// Which entry a path names, and what the system shows of it.
struct EntryIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool folder = false;
    mode_t mode = 0;
    off_t size = 0;
    struct timespec modified = {};
    nlink_t links = 0;

    // The same entry: the same inode of the same volume.
    bool sameEntry(const EntryIdentity &other) const
    {
        return device == other.device && inode == other.inode && folder == other.folder;
    }
    // Whether this could be another name of `other`, as far as everything but the inode number
    // shows: where a file system numbers each name of an entry on its own (some FUSE ones do,
    // keepsInodeNumbers), that is all there is to go by. A name that differs is certainly not
    // one; a name that is alike is not proven to be one: another program's copy of the card,
    // saved with its size and time, is alike too.
    bool couldBeNameOf(const EntryIdentity &other) const
    {
        return device == other.device && folder == other.folder && mode == other.mode
                && size == other.size && modified.tv_sec == other.modified.tv_sec
                && modified.tv_nsec == other.modified.tv_nsec;
    }
};

inline EntryIdentity identityOf(const struct stat &status)
{
    return {status.st_dev,  status.st_ino,  S_ISDIR(status.st_mode), status.st_mode,
            status.st_size, status.st_mtim, status.st_nlink};
}

// Whether the file system at `path` shows one inode number for all names of an entry. Some FUSE
// file systems (sshfs without use_ino) number each name on its own.
bool keepsInodeNumbers(const char *path);

} // namespace tarvelo
