#include "cards/card_conversion.h"

#include "cards/no_replace_rename.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace tarvelo {

ConversionError::ConversionError(ConversionFailure failure, const QString &path,
                                 const QString &message)
    : std::runtime_error(message.toStdString()), m_failure(failure), m_path(path)
{ }

namespace {

// The path as the user can read it: a NUL would end the message early, so it is spelt out.
QString shown(const QString &path)
{
    QString text = path;
    text.replace(QChar(0), QLatin1String("\\0"));
    return u'"' + text + u'"';
}

// Fails unless the system can be given `path` exactly as typed. An empty path names nothing, a
// NUL would end the name early (renaming some other, shorter path), and characters that do not
// survive the file system's encoding would name another file.
void requireValidName(const QString &path, const QString &cardPath)
{
    if (path.isEmpty())
        throw ConversionError(ConversionFailure::InvalidName, path,
                              QStringLiteral("The %1 is empty, and an empty path is not a valid "
                                             "file name.")
                                      .arg(cardPath));
    if (path.contains(QChar(0)))
        throw ConversionError(ConversionFailure::InvalidName, path,
                              QStringLiteral("%1 is not a valid file name: it contains a NUL "
                                             "character.")
                                      .arg(shown(path)));
    if (QFile::decodeName(QFile::encodeName(path)) != path)
        throw ConversionError(ConversionFailure::InvalidName, path,
                              QStringLiteral("%1 is not a valid file name: it has characters the "
                                             "file system cannot store.")
                                      .arg(shown(path)));
}

ConversionError failureFor(int error, const QString &vgsPath, const QString &psemuPath)
{
    using enum ConversionFailure;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        // Either the card is missing or the folder it is to go to: only a look tells which.
        if (lookUpEntry(vgsPath) != 0)
            return {NoSuchFile, vgsPath,
                    QStringLiteral("There is no file at %1.").arg(shown(vgsPath))};
        return {FolderMissing, psemuPath,
                QStringLiteral("The folder for %1 does not exist.").arg(shown(psemuPath))};
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
        return {AlreadyExists, psemuPath,
                QStringLiteral("Something already exists at %1.").arg(shown(psemuPath))};
    case EXDEV:
        return {DifferentVolumes, psemuPath,
                QStringLiteral("%1 cannot be moved to %2, because they are on different volumes.")
                        .arg(shown(vgsPath), shown(psemuPath))};
    case EACCES:
    case EPERM:
    case EROFS:
        return {AccessDenied, vgsPath,
                QStringLiteral("Access is denied: %1 cannot be moved to %2.")
                        .arg(shown(vgsPath), shown(psemuPath))};
    case ENAMETOOLONG: {
        const QString &path = lookUpEntry(vgsPath) == ENAMETOOLONG ? vgsPath : psemuPath;
        return {NameTooLong, path, QStringLiteral("The name %1 is too long.").arg(shown(path))};
    }
    case EINVAL:
        return {InvalidName, psemuPath,
                QStringLiteral("%1 is not a valid file name.").arg(shown(psemuPath))};
    default:
        return {Other, vgsPath,
                QStringLiteral("%1 could not be moved to %2: %3.")
                        .arg(shown(vgsPath), shown(psemuPath),
                             QString::fromLocal8Bit(std::strerror(error)))};
    }
}

} // namespace

void ConvertCard(const QString &vgsPath, const QString &psemuPath)
{
    requireValidName(vgsPath, QStringLiteral("VGS card path"));
    requireValidName(psemuPath, QStringLiteral("Psemu card path"));
    if (const int error = renameWithoutReplacing(vgsPath, psemuPath))
        throw failureFor(error, vgsPath, psemuPath);
}

} // namespace tarvelo
