#pragma once

#include <QString>

#include <filesystem>

class QUrl;

namespace tarvelo {

// The one place where the window's texts become paths and back: the path's bytes on one side,
// with nothing lost on the way. A name need not be UTF-8: each byte that is not part of a valid
// UTF-8 sequence is carried in the text as the lone surrogate U+DC80 to U+DCFF, and becomes that
// byte again on the way back.
std::filesystem::path pathFromText(const QString &text);
QString textFromPath(const std::filesystem::path &path);

// How a text is shown to the user: each surrogate that is half of no pair, such as a byte carried
// as a lone surrogate, shows as U+FFFD.
QString displayText(const QString &text);

// The path a card box's text names, for a conversion. A text the file system's encoding cannot
// carry (a surrogate that stands for no byte, or bytes that would read back as other characters)
// would name another file, so it is refused with ConversionError before anything is asked of the
// system.
std::filesystem::path cardPathFromText(const QString &text);

// The local path a file:// URL names, byte for byte as its percent-encoding gives it, or an empty
// text for any other URL. A URL naming another host gives "//host/path".
QString textFromFileUrl(const QUrl &url);

// The process's current folder as text, or an empty text when it has none (it was removed).
QString currentFolderText();

} // namespace tarvelo
