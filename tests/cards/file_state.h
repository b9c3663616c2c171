#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelo::test {

// What is at a path, as far as a rename could change it: the kind, the inode and its link count,
// and a file's bytes or a symlink's target. "nothing" where the look-up fails.
inline QString entryAt(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0)
        return QStringLiteral("nothing");
    const QString inode = QStringLiteral("inode %1:%2, %3 links")
                                  .arg(status.st_dev)
                                  .arg(status.st_ino)
                                  .arg(status.st_nlink);
    if (S_ISLNK(status.st_mode)) {
        char target[4096];
        const ssize_t size = ::readlink(name.constData(), target, sizeof target);
        return QStringLiteral("symlink, %1, to %2")
                .arg(inode, QString::fromLocal8Bit(target, qMax<ssize_t>(size, 0)));
    }
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder, %1").arg(inode);
    QFile file(path);
    if (!S_ISREG(status.st_mode) || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("other, %1").arg(inode);
    return QStringLiteral("file, %1, bytes %2").arg(inode, file.readAll().toHex());
}

// Every entry below `root` (symlinks not followed), by its path relative to `root`.
inline QMap<QString, QString> treeOf(const QString &root)
{
    QMap<QString, QString> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(path.mid(root.size() + 1), entryAt(path));
    }
    return tree;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
}

} // namespace tarvelo::test
