#pragma once

#include <QString>

#include <filesystem>

namespace tarvelo {

// The one place where the window's texts become paths and back: the system's own form on each
// side, UTF-8 bytes on POSIX and UTF-16 on Windows, with nothing lost on the way.
std::filesystem::path pathFromText(const QString &text);
QString textFromPath(const std::filesystem::path &path);

// The path a card box's text names, for a conversion. A text the file system's encoding cannot
// carry (an unpaired surrogate has no UTF-8 form) would name another file, so it is refused
// with ConversionError before anything is asked of the system.
std::filesystem::path cardPathFromText(const QString &text);

} // namespace tarvelo
