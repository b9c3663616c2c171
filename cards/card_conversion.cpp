#include "cards/card_conversion.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace tarvelo {

ConversionError::ConversionError(ConversionFailure failure, const QString &path,
                                 const QString &message)
    : std::runtime_error(message.toStdString()), m_failure(failure), m_path(path)
{
}

void ConvertCard(const QString &vgsPath, const QString &psemuPath)
{
    // Interim: a bare no-replace rename.
    const QByteArray from = QFile::encodeName(vgsPath);
    const QByteArray to = QFile::encodeName(psemuPath);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0)
        throw ConversionError(ConversionFailure::Other, vgsPath,
                              QStringLiteral("Could not rename \"%1\" to \"%2\": %3")
                                      .arg(vgsPath, psemuPath, QString::fromLocal8Bit(strerror(errno))));
}

} // namespace tarvelo
