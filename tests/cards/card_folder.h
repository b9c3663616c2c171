#pragma once

#include "file_state.h"
#include "temporary_folder.h"

#include <filesystem>
#include <optional>
#include <string>

#ifndef _WIN32
#include "run_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarvelo::test {

// Where a test's card folder is: on the local file system, behind a bindfs mount (a file system
// without RENAME_NOREPLACE), or behind a read-only bindfs mount.
enum class Volume { Local, Bindfs, ReadOnlyBindfs };

#ifndef _WIN32
// A bindfs FUSE mount of a folder of its own: a real file system that answers EINVAL to
// RENAME_NOREPLACE, or, read-only, EROFS to every change. skipReason() is empty once it is
// mounted and behaves so.
class BindfsMount
{
public:
    BindfsMount(const fs::path &root, bool readOnly)
        : m_backing(root / "backing"), m_mountPoint(root / "mount")
    {
        fs::create_directories(m_backing);
        fs::create_directories(m_mountPoint);
        const std::string bindfs = findExecutable("bindfs");
        if (bindfs.empty() || findExecutable("fusermount3").empty()) {
            m_skipReason = "bindfs or fusermount3 is not installed";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_skipReason = "/dev/fuse cannot be used here";
            return;
        }
        std::string errors;
        std::vector<std::string> arguments{bindfs, "--no-allow-other", m_backing, m_mountPoint};
        if (readOnly)
            arguments.insert(arguments.begin() + 1, "-r");
        if (runProgram(arguments, &errors) != 0) {
            m_skipReason = "bindfs could not mount a folder here: " + errors;
            return;
        }
        m_mounted = true;
        if (!readOnly)
            m_skipReason = checkNoReplaceIsRefused();
    }

    ~BindfsMount()
    {
        if (!m_mounted)
            return;
        // Unmount whatever happened, so that nothing is left mounted in the temporary folder.
        if (runProgram({"fusermount3", "-u", "-q", m_mountPoint}) != 0
            && runProgram({"umount", m_mountPoint}) != 0)
            runProgram({"umount", "-l", m_mountPoint});
    }
    BindfsMount(const BindfsMount &) = delete;
    BindfsMount &operator=(const BindfsMount &) = delete;

    const fs::path &mountPoint() const { return m_mountPoint; }
    const fs::path &backing() const { return m_backing; }
    const std::string &skipReason() const { return m_skipReason; }

private:
    std::string checkNoReplaceIsRefused() const
    {
        const fs::path from = m_mountPoint / "probe.from";
        const fs::path to = m_mountPoint / "probe.to";
        writeFile(from, "probe");
        const int result
                = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        const int error = errno;
        ::unlink(from.c_str());
        ::unlink(to.c_str());
        if (result == 0 || error != EINVAL)
            return std::string("bindfs here does not answer EINVAL to RENAME_NOREPLACE (it "
                               "answered ")
                    + (result == 0 ? "success" : std::strerror(error))
                    + "), so the fallback is not reached";
        return {};
    }

    fs::path m_backing;
    fs::path m_mountPoint;
    std::string m_skipReason;
    bool m_mounted = false;
};
#endif

// A fresh folder for the card files, on the local file system or behind a bindfs mount.
// path() is where the paths point; observed() is what to compare, since the mount caches link
// counts for a while and the folder behind it does not.
class CardFolder
{
public:
    explicit CardFolder(Volume volume)
    {
#ifndef _WIN32
        if (volume != Volume::Local && m_temporary.isValid())
            m_mount.emplace(m_temporary.path(), volume == Volume::ReadOnlyBindfs);
#else
        if (volume != Volume::Local)
            m_skipReason = "bindfs is Linux's";
#endif
    }

    std::string skipReason() const
    {
        if (!m_temporary.isValid())
            return "no temporary folder could be made";
#ifndef _WIN32
        if (m_mount)
            return m_mount->skipReason();
#endif
        return m_skipReason;
    }
    fs::path path() const
    {
#ifndef _WIN32
        if (m_mount)
            return m_mount->mountPoint();
#endif
        return m_temporary.path();
    }
    fs::path observed() const
    {
#ifndef _WIN32
        if (m_mount)
            return m_mount->backing();
#endif
        return m_temporary.path();
    }

private:
    TemporaryFolder m_temporary;
    std::string m_skipReason;
#ifndef _WIN32
    std::optional<BindfsMount> m_mount; // unmounted before the folder goes
#endif
};

} // namespace tarvelo::test
