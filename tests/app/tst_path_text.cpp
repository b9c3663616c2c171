/*
 * Checks that path text and file-system bytes convert into each other without loss, and that text
 * with no bytes of its own is turned away. The first three tests are table-driven: Qt Test runs
 * each once per row of its _data slot, and the body fetches the columns by name. The last one
 * briefly moves the whole process into a folder it makes. No state is shared between tests, so
 * they don't depend on their order.
 */
#include "app/path_text.h"
#include "cards/card_conversion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

using namespace tarvelo;

// Lets std::string serve as a column type, as the refusal messages below need.
Q_DECLARE_METATYPE(std::string)

class TestPathText : public QObject
{
    Q_OBJECT

private slots:
    // A box's text reaches the system byte for byte, and comes back unchanged. A name that is
    // not UTF-8 keeps every byte: those outside a valid sequence travel as lone surrogates, and
    // show as U+FFFD.
    void textAndPathRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // Gives the lone surrogate that carries one raw byte: 0xff becomes U+DCFF. Returning a
        // QString lets several of them be joined with +.
        const auto byte = [](unsigned char value) {
            return QString(QChar(char16_t(0xdc00 + value)));
        };
        const QString replaced(QChar::ReplacementCharacter);
        QTest::newRow("ASCII") << QStringLiteral("/cards/card.mem") << QByteArray("/cards/card.mem")
                               << QStringLiteral("/cards/card.mem");
        QTest::newRow("spaces kept")
                << QStringLiteral(" card ") << QByteArray(" card ") << QStringLiteral(" card ");
        QTest::newRow("outside Latin-1")
                << QStringLiteral("カード/ĉ.mcr")
                << QByteArray("\xe3\x82\xab\xe3\x83\xbc\xe3\x83\x89/\xc4\x89.mcr")
                << QStringLiteral("カード/ĉ.mcr");
        // The low half of this pair is no byte of its own.
        QTest::newRow("outside the BMP")
                << QStringLiteral("\U0001F0CF.mem") << QByteArray("\xf0\x9f\x83\x8f.mem")
                << QStringLiteral("\U0001F0CF.mem");
        // The explicit length 3 keeps the bytes after the NUL; without it the array would end at
        // "a".
        QTest::newRow("a NUL") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                               << QByteArray("a\0b", 3)
                               << (QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        QTest::newRow("empty") << QString() << QByteArray() << QString();
        QTest::newRow("bytes that are not UTF-8")
                << (byte(0xff) + byte(0xfe) + QStringLiteral(".mem")) << QByteArray("\xff\xfe.mem")
                << (replaced + replaced + QStringLiteral(".mem"));
        // 0xe9 opens a three-byte sequence, but "r" cannot continue it, so it travels alone, while
        // c3 a9 in the same path still decodes to "é".
        QTest::newRow("a Latin-1 folder beside UTF-8")
                << (QStringLiteral("d") + byte(0xe9) + QStringLiteral("r/é.mem"))
                << QByteArray("d\xe9r/\xc3\xa9.mem")
                << (u'd' + replaced + QStringLiteral("r/é.mem"));
        // e3 82 lacks its third byte. Each of the two is carried, and shown, separately, and the
        // "x" after them is not swallowed.
        QTest::newRow("a sequence cut short")
                << (byte(0xe3) + byte(0x82) + QStringLiteral("x")) << QByteArray("\xe3\x82x")
                << (replaced + replaced + QStringLiteral("x"));
        // Decoded loosely, c0 af would give 0x2f, a path separator that the bytes do not contain.
        QTest::newRow("an overlong '/'")
                << (byte(0xc0) + byte(0xaf)) << QByteArray("\xc0\xaf") << (replaced + replaced);
        // Decoded loosely, ed b3 bf would give U+DCFF, the very unit that stands for byte 0xff,
        // and three bytes would come back as one.
        QTest::newRow("an encoded surrogate")
                << (byte(0xed) + byte(0xb3) + byte(0xbf)) << QByteArray("\xed\xb3\xbf")
                << (replaced + replaced + replaced);
        // f4 90 80 80 would be 0x110000, one past the last code point, so all four bytes travel
        // singly.
        QTest::newRow("beyond U+10FFFF")
                << (byte(0xf4) + byte(0x90) + byte(0x80) + byte(0x80))
                << QByteArray("\xf4\x90\x80\x80") << QString(4, QChar::ReplacementCharacter);
        QTest::newRow("a lone continuation byte at the end")
                << (QStringLiteral("ĉ") + byte(0x89)) << QByteArray("\xc4\x89\x89")
                << (QStringLiteral("ĉ") + replaced);
    }

    void textAndPathRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const std::filesystem::path path = cardPathFromText(text);
        // Compares the native bytes, so that no second text conversion can hide a difference.
        QCOMPARE(QByteArray::fromStdString(path.native()), bytes);
        QCOMPARE(pathFromText(text), path);
        QCOMPARE(textFromPath(path), text);
        QCOMPARE(displayText(text), shown);
    }

    // A text that no bytes read back as would name another file, so it is refused before
    // anything is asked of the system: an unpaired surrogate that stands for no byte, or bytes
    // that together are UTF-8 for another character.
    void aTextWithoutBytesOfItsOwnIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::string>("message");
        QTest::newRow("an unpaired surrogate")
                << (QStringLiteral("/cards/card") + QChar(0xd800))
                << std::string("\"/cards/card\xef\xbf\xbd\" is not a valid file name: it has "
                               "characters the file system cannot store.");
        // U+DC00 would stand for byte 0, but a NUL already travels as itself. The literal is split
        // before "card" because "c" and "a" are hex digits and would extend the \xbd escape.
        QTest::newRow("a low surrogate that stands for no byte")
                << (QStringLiteral("/cards/") + QChar(0xdc00) + QStringLiteral("card"))
                << std::string("\"/cards/\xef\xbf\xbd"
                               "card\" is not a valid file name: it has "
                               "characters the file system cannot store.");
        // These stand for c3 a9, which read back as the single character U+00E9 and not as the two
        // surrogates typed.
        QTest::newRow("the bytes of an 'é'")
                << (QStringLiteral("/cards/") + QChar(0xdcc3) + QChar(0xdca9))
                << std::string(
                           "\"/cards/\xef\xbf\xbd\xef\xbf\xbd\" is not a valid file name: it has "
                           "characters the file system cannot store.");
    }

    void aTextWithoutBytesOfItsOwnIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(std::string, message);
        // Stays empty if nothing is thrown, which the first check below reports before the error
        // is dereferenced.
        std::optional<ConversionError> error;
        try {
            cardPathFromText(text);
        } catch (const ConversionError &thrown) {
            error = thrown;
        }
        QVERIFY2(error, "the text was taken as a path");
        QCOMPARE(error->failure(), ConversionFailure::InvalidName);
        QCOMPARE(std::string(error->what()), message);
    }

    // A dropped file:// URL names the bytes its percent-encoding gives, UTF-8 or not.
    void aFileUrlNamesItsBytes_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes that are not UTF-8") << QByteArray("file:///cards/%FF%FE.mem")
                                                  << (QStringLiteral("/cards/") + QChar(0xdcff)
                                                      + QChar(0xdcfe) + QStringLiteral(".mem"));
        QTest::newRow("a Latin-1 folder")
                << QByteArray("file:///d%E9r/card.mem")
                << (QStringLiteral("/d") + QChar(0xdce9) + QStringLiteral("r/card.mem"));
        QTest::newRow("UTF-8 and a blank") << QByteArray("file:///cards/m%C3%A9moire%20a.mem")
                                           << QStringLiteral("/cards/mémoire a.mem");
        // %2F turns into a real separator, so "a" becomes a folder in the resulting text.
        QTest::newRow("an encoded slash and percent")
                << QByteArray("file:///cards/a%2Fb%25.mem") << QStringLiteral("/cards/a/b%.mem");
        // The host is kept as the first name after a double slash.
        QTest::newRow("another host") << QByteArray("file://server/share/a.mem")
                                      << QStringLiteral("//server/share/a.mem");
        // Any scheme other than file yields empty text here, not an error.
        QTest::newRow("not a file") << QByteArray("https://example.org/a.mem") << QString();
    }

    void aFileUrlNamesItsBytes()
    {
        QFETCH(QByteArray, url);
        QFETCH(QString, text);
        QCOMPARE(textFromFileUrl(QUrl::fromEncoded(url)), text);
    }

    // A current folder whose name is not UTF-8 keeps its bytes too.
    void theCurrentFolderKeepsItsBytes()
    {
        QTemporaryDir scratch;
        const QByteArray folder = QFile::encodeName(scratch.path()) + "/d\xe9r";
        // Made with the system call, which takes the raw bytes as they are.
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        const std::filesystem::path saved = std::filesystem::current_path();
        std::filesystem::current_path(folder.toStdString());
        const QString text = currentFolderText();
        // Goes back before the checks: a failing QCOMPARE returns at once and would leave the
        // process in the scratch folder, which also has to be left before it is removed.
        std::filesystem::current_path(saved);
        QCOMPARE(QByteArray::fromStdString(pathFromText(text).native()), folder);
        QVERIFY(::rmdir(folder.constData()) == 0);
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestPathText)
#include "tst_path_text.moc"
