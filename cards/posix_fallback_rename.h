#pragma once

namespace tarvelo {

// The few system calls the fallback rename makes, so that tests can make any one of them fail.
// Each answers 0 or an errno value.
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;

    virtual int link(const char *from, const char *to) const;
    virtual int unlink(const char *path) const;
    virtual int rename(const char *from, const char *to) const;
    // Creates an empty file, failing if anything is at `path` (O_CREAT | O_EXCL).
    virtual int createFile(const char *path) const;
    virtual int makeFolder(const char *path) const;
    virtual int removeFolder(const char *path) const;
    // Looks at `path` without following a final symlink.
    virtual int isFolder(const char *path, bool &folder) const;
};

// A rename that never replaces anything at `to`, for file systems whose rename cannot promise
// that itself. Where hard links work it links `to` and unlinks `from`; otherwise it claims `to`
// with an exclusive placeholder of the same kind as `from` and renames onto it. When a step
// fails, the steps before it are undone, so both paths end as they began. Answers 0 or the errno
// value of the step that failed.
int renameByLinkOrPlaceholder(const char *from, const char *to, const FileSystemCalls &calls);

} // namespace tarvelo
