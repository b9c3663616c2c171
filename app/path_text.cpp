#include "app/path_text.h"

#include "cards/card_conversion.h"

#include <string>

namespace tarvelo {

std::filesystem::path pathFromText(const QString &text)
{
#ifdef _WIN32
    return std::filesystem::path(text.toStdWString());
#else
    return {text.toStdString()};
#endif
}

QString textFromPath(const std::filesystem::path &path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QString::fromStdString(path.native());
#endif
}

std::filesystem::path cardPathFromText(const QString &text)
{
    std::filesystem::path path = pathFromText(text);
    // Empty texts and those with a NUL are the conversion's own to refuse, with its reasons.
    if (!text.isEmpty() && !text.contains(QChar(0)) && textFromPath(path) != text)
        throw ConversionError(ConversionFailure::InvalidName, path,
                              (u'"' + text
                               + QStringLiteral("\" is not a valid file name: it has characters "
                                                "the file system cannot store."))
                                      .toStdString());
    return path;
}

} // namespace tarvelo
