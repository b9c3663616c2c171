#pragma once

#include "file_state.h"
#include "temporary_folder.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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
// without RENAME_NOREPLACE), behind a read-only bindfs mount, or on a FAT volume (an image that
// fusefat mounts), which cannot store every name and does not tell upper from lower case.
enum class Volume { Local, Bindfs, ReadOnlyBindfs, Fat };

#ifndef _WIN32
// A FUSE mount of a folder of its own: bindfs, a real file system that answers EINVAL to
// RENAME_NOREPLACE, or, read-only, EROFS to every change; or fusefat on a fresh FAT image.
// skipReason() is empty once it is mounted and behaves so.
class FuseMount
{
public:
    FuseMount(const fs::path &root, Volume volume)
        : m_backing(root / "backing"), m_mountPoint(root / "mount")
    {
        fs::create_directories(m_mountPoint);
        const bool fat = volume == Volume::Fat;
        const std::string program = findExecutable(fat ? "fusefat" : "bindfs");
        if (program.empty() || findExecutable("fusermount3").empty()) {
            m_skipReason = (fat ? "fusefat" : "bindfs")
                    + std::string(" or fusermount3 is not installed");
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_skipReason = "/dev/fuse cannot be used here";
            return;
        }
        std::string errors;
        std::vector<std::string> arguments;
        if (fat) {
            // 8 MiB, with long names; mkfs.fat is in a folder that only root's PATH has.
            m_backing = root / "fat.img";
            std::string mkfs = findExecutable("mkfs.fat");
            if (mkfs.empty() && ::access("/usr/sbin/mkfs.fat", X_OK) == 0)
                mkfs = "/usr/sbin/mkfs.fat";
            if (mkfs.empty() || runProgram({mkfs, "-C", m_backing, "8192"}, &errors) != 0) {
                m_skipReason = "mkfs.fat could not make a FAT image: " + errors;
                return;
            }
            arguments = {program, "-o", "rw+", m_backing, m_mountPoint};
        } else {
            fs::create_directories(m_backing);
            arguments = {program, "--no-allow-other", m_backing, m_mountPoint};
            if (volume == Volume::ReadOnlyBindfs)
                arguments.insert(arguments.begin() + 1, "-r");
        }
        if (runProgram(arguments, &errors) != 0) {
            m_skipReason = arguments.front() + " could not mount a folder here: " + errors;
            return;
        }
        m_mounted = true;
        if (volume == Volume::Bindfs)
            m_skipReason = checkNoReplaceIsRefused();
        else if (fat)
            m_skipReason = checkWritable();
    }

    ~FuseMount()
    {
        if (!m_mounted)
            return;
        // Unmount whatever happened, so that nothing is left mounted in the temporary folder.
        if (runProgram({"fusermount3", "-u", "-q", m_mountPoint}) != 0
            && runProgram({"umount", m_mountPoint}) != 0)
            runProgram({"umount", "-l", m_mountPoint});
    }
    FuseMount(const FuseMount &) = delete;
    FuseMount &operator=(const FuseMount &) = delete;

    const fs::path &mountPoint() const { return m_mountPoint; }
    // Where the entries are seen: behind bindfs, or the FAT volume itself.
    fs::path observed() const { return fs::is_directory(m_backing) ? m_backing : m_mountPoint; }
    const std::string &skipReason() const { return m_skipReason; }

private:
    // A mount that failed silently would have the tests write to the folder below it.
    std::string checkWritable() const
    {
        const fs::path probe = m_mountPoint / "probe";
        std::string reason;
        if (runProgram({"mountpoint", "-q", m_mountPoint}) != 0)
            reason = "fusefat reported a mount, but nothing is mounted";
        else if (!std::ofstream(probe) || !fs::remove(probe))
            reason = "the FAT volume that fusefat mounted cannot be written";
        return reason;
    }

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

// A fresh folder for the card files, on the local file system or on a FUSE mount. path() is
// where the paths point; observed() is what to compare, since bindfs caches link counts for a
// while and the folder behind it does not.
class CardFolder
{
public:
    explicit CardFolder(Volume volume)
    {
#ifndef _WIN32
        if (volume != Volume::Local && m_temporary.isValid())
            m_mount.emplace(m_temporary.path(), volume);
#else
        if (volume != Volume::Local)
            m_skipReason = "FUSE mounts are Linux's";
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
            return m_mount->observed();
#endif
        return m_temporary.path();
    }

private:
    TemporaryFolder m_temporary;
    std::string m_skipReason;
#ifndef _WIN32
    std::optional<FuseMount> m_mount; // unmounted before the folder goes
#endif
};

} // namespace tarvelo::test
