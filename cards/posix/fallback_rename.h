#pragma once

#include "cards/no_replace_rename.h"
#include "cards/posix/entry_identity.h"

#include <string>

namespace tarvelo {

// A placeholder this attempt made, held open until the rename: an entry that is held open
// cannot be deleted and its inode number given to another one, so a look that finds its
// identity has found the placeholder itself.
class Placeholder
{
public:
    Placeholder() = default;
    ~Placeholder();
    Placeholder(const Placeholder &) = delete;
    Placeholder &operator=(const Placeholder &) = delete;

    // Takes over `descriptor` (an open descriptor of the placeholder) and notes its identity.
    int hold(int descriptor);
    // Closes the descriptor: held over a rename onto the placeholder, it would keep the replaced
    // entry alive (as a hidden file on FUSE file systems).
    void release();
    const EntryIdentity &identity() const { return m_identity; }

private:
    int m_descriptor = -1;
    EntryIdentity m_identity;
};

// The few system calls the fallback rename makes, so that tests can make any one of them fail,
// or take effect and then report an error as a lost reply does. Each answers 0 or an errno
// value.
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;

    // A hard link; a symlink at `from` is linked itself, never followed.
    virtual int link(const char *from, const char *to) const;
    virtual int unlink(const char *path) const;
    virtual int rename(const char *from, const char *to) const;
    // Creates an empty file, failing if anything is at `path` (O_CREAT | O_EXCL), and holds it
    // by the descriptor it got.
    virtual int createFile(const char *path, Placeholder &made) const;
    // Opens the placeholder file at `path` again, for reading, once its first descriptor has
    // been closed, and holds it by the new descriptor. A file system that stores a file only
    // once it is closed (rclone uploads it then, and answers the close before it has) answers
    // this open once the file is stored, so nothing is renamed onto a placeholder whose upload
    // could still end after the rename and take the card with it.
    virtual int reopenFile(const char *path, Placeholder &made) const;
    // Creates an empty folder, and holds it.
    virtual int makeFolder(const char *path, Placeholder &made) const;
    virtual int removeFolder(const char *path) const;
    // Looks at `path` without following a final symlink, asking the file system afresh where
    // it would otherwise answer from a cache (FUSE's attributes, which can be a link count
    // behind).
    virtual int lookAt(const char *path, EntryIdentity &identity) const;
    // Whether the file system at `path` keeps inode numbers: tarvelo::keepsInodeNumbers.
    virtual bool keepsInodeNumbers(const char *path) const;
    // A name, other than the last name of `path` itself, that the folder of `path` lists and
    // that differs from that name only in case, any letter's, as a server that ignores case
    // folds it; empty where there is none.
    virtual std::string nameInOtherCase(const char *path) const;
    // Whether the volume holding `path` has no free block left for this process, so that a
    // create refused with EPERM (fusefat's answer when full) is told as a full volume.
    virtual bool volumeIsFull(const char *path) const;
};

// A rename that never replaces anything at `to`, for file systems whose rename cannot promise
// that itself. Where hard links work it links `to` and unlinks `from`; otherwise it claims `to`
// with an exclusive placeholder of the same kind as `from` and renames onto it. What it removes
// or renames onto is only ever its own, proven so; a step's error is believed only once a look
// at both paths shows the entry has not moved. leftBehind tells what an undo could not remove,
// step the step that failed. Why each step is safe, and the placeholder's one window:
// docs/conversion.md.
RenameResult renameByLinkOrPlaceholder(const char *from, const char *to,
                                       const FileSystemCalls &calls);

} // namespace tarvelo
