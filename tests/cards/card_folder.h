#pragma once

#include "file_state.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace tarvelo::test {

enum class Volume { Local, Bindfs };

// A bindfs FUSE mount of a folder of its own: a real file system that answers EINVAL to
// RENAME_NOREPLACE. skipReason() is empty once it is mounted and behaves so.
class BindfsMount
{
public:
    explicit BindfsMount(const QString &root)
        : m_backing(root + "/backing"), m_mountPoint(root + "/mount")
    {
        QDir().mkpath(m_backing);
        QDir().mkpath(m_mountPoint);
        const QString bindfs = QStandardPaths::findExecutable("bindfs");
        if (bindfs.isEmpty() || QStandardPaths::findExecutable("fusermount3").isEmpty()) {
            m_skipReason = "bindfs or fusermount3 is not installed";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_skipReason = "/dev/fuse cannot be used here";
            return;
        }
        QProcess mount;
        mount.start(bindfs, {"--no-allow-other", m_backing, m_mountPoint});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit
            || mount.exitCode() != 0) {
            m_skipReason = "bindfs could not mount a folder here: "
                    + QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
            return;
        }
        m_mounted = true;
        m_skipReason = checkNoReplaceIsRefused();
    }

    ~BindfsMount()
    {
        if (!m_mounted)
            return;
        // Unmount whatever happened, so that nothing is left mounted in the temporary folder.
        if (QProcess::execute("fusermount3", {"-u", "-q", m_mountPoint}) != 0
            && QProcess::execute("umount", {m_mountPoint}) != 0)
            QProcess::execute("umount", {"-l", m_mountPoint});
    }

    const QString &mountPoint() const { return m_mountPoint; }
    const QString &backing() const { return m_backing; }
    const QString &skipReason() const { return m_skipReason; }

private:
    QString checkNoReplaceIsRefused() const
    {
        const QByteArray from = QFile::encodeName(m_mountPoint + "/probe.from");
        const QByteArray to = QFile::encodeName(m_mountPoint + "/probe.to");
        writeFile(QFile::decodeName(from), "probe");
        const int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                                       RENAME_NOREPLACE);
        const int error = errno;
        ::unlink(from.constData());
        ::unlink(to.constData());
        if (result == 0 || error != EINVAL)
            return QStringLiteral("bindfs here does not answer EINVAL to RENAME_NOREPLACE "
                                  "(it answered %1), so the fallback is not reached")
                    .arg(result == 0 ? QStringLiteral("success") : qt_error_string(error));
        return {};
    }

    QString m_backing;
    QString m_mountPoint;
    QString m_skipReason;
    bool m_mounted = false;
};

// A fresh folder for the card files, on the local file system or behind a bindfs mount.
// path() is where the paths point; observed() is what to compare, since the mount caches link
// counts for a while and the folder behind it does not.
class CardFolder
{
public:
    explicit CardFolder(Volume volume)
    {
        if (volume == Volume::Bindfs)
            m_mount.emplace(m_temporary.path());
    }

    QString skipReason() const
    {
        if (!m_temporary.isValid())
            return QStringLiteral("no temporary folder could be made");
        return m_mount ? m_mount->skipReason() : QString();
    }
    QString path() const { return m_mount ? m_mount->mountPoint() : m_temporary.path(); }
    QString observed() const { return m_mount ? m_mount->backing() : m_temporary.path(); }

private:
    QTemporaryDir m_temporary;
    std::optional<BindfsMount> m_mount; // unmounted before the folder goes
};

} // namespace tarvelo::test

Q_DECLARE_METATYPE(tarvelo::test::Volume)
