#include "app/path_text.h"

#include "cards/card_conversion.h"
#include "cards/failure_texts.h"

#include <QUrl>

#include <string>
#include <system_error>

namespace tarvelo {

namespace {

// The lone surrogates that stand for the bytes 0x80 to 0xFF of a name that is not UTF-8.
constexpr char16_t firstByteSurrogate = 0xdc80;
constexpr char16_t lastByteSurrogate = 0xdcff;

// Whether the character at `i` stands for a byte: a low surrogate that is not the second half of
// a pair.
bool standsForAByte(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    return c >= firstByteSurrogate && c <= lastByteSurrogate
            && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

// The length of the valid UTF-8 sequence that starts at `at`, or 0 when none starts there.
qsizetype validSequenceLength(const std::string &bytes, size_t at)
{
    const auto byte = [&bytes](size_t i) {
        return static_cast<unsigned char>(bytes[i]);
    };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80; // the range the second byte must fall in, against overlong
    unsigned char high = 0xbf; // forms, surrogates and code points beyond U+10FFFF
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = at + 2; i < at + length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    return qsizetype(length);
}

} // namespace

std::filesystem::path pathFromText(const QString &text)
{
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    qsizetype runStart = 0;
    const auto endRun = [&](qsizetype end) {
        bytes += QStringView(text).mid(runStart, end - runStart).toUtf8().toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!standsForAByte(text, i))
            continue;
        endRun(i);
        bytes += char(text.at(i).unicode() - firstByteSurrogate + 0x80);
        runStart = i + 1;
    }
    endRun(text.size());
    return {std::move(bytes)};
}

QString textFromPath(const std::filesystem::path &path)
{
    const std::string &bytes = path.native();
    QString text;
    text.reserve(qsizetype(bytes.size()));
    size_t runStart = 0;
    const auto endRun = [&](size_t end) {
        text += QString::fromUtf8(bytes.data() + runStart, qsizetype(end - runStart));
    };
    size_t at = 0;
    while (at < bytes.size()) {
        const qsizetype length = validSequenceLength(bytes, at);
        if (length > 0) {
            at += size_t(length);
            continue;
        }
        endRun(at);
        text += QChar(char16_t(firstByteSurrogate + static_cast<unsigned char>(bytes[at]) - 0x80));
        runStart = ++at;
    }
    endRun(bytes.size());
    return text;
}

QString displayText(const QString &text)
{
    // Chosen here, not left to the UTF-8 encoder: Qt 6.4 and 6.8 write "?" for an unpaired
    // surrogate, and Qt 6.11 drops it.
    QString shown = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool paired = c.isHighSurrogate()
                ? i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                : i > 0 && text.at(i - 1).isHighSurrogate();
        if (c.isSurrogate() && !paired)
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

std::filesystem::path cardPathFromText(const QString &text)
{
    std::filesystem::path path = pathFromText(text);
    // Empty texts and those with a NUL are the conversion's own to refuse, with its reasons.
    if (!text.isEmpty() && !text.contains(QChar(0)) && textFromPath(path) != text)
        throw failureOfPathText(texts::unstorableCharacters, displayText(text).toStdString());
    return path;
}

QString textFromFileUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // Qt would decode the path as UTF-8 and replace what is not.
    const QByteArray bytes
            = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    QString path = textFromPath(bytes.toStdString());
    if (url.host().isEmpty())
        return path;
    return QStringLiteral("//") + url.host() + (path.startsWith(u'/') ? path : u'/' + path);
}

QString currentFolderText()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? QString() : textFromPath(folder);
}

} // namespace tarvelo
