#include "app/path_text.h"
#include "cards/card_conversion.h"

#include <QTest>

#include <optional>
#include <string>

using namespace tarvelo;

class TestPathText : public QObject
{
    Q_OBJECT

private slots:
    // A box's text reaches the system byte for byte as its UTF-8, and comes back unchanged.
    void textAndPathRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QStringLiteral("/cards/card.mem")
                               << QByteArray("/cards/card.mem");
        QTest::newRow("spaces kept") << QStringLiteral(" card ") << QByteArray(" card ");
        QTest::newRow("outside Latin-1") << QStringLiteral("カード/ĉ.mcr")
                                         << QByteArray("\xe3\x82\xab\xe3\x83\xbc\xe3\x83\x89/"
                                                       "\xc4\x89.mcr");
        QTest::newRow("outside the BMP")
                << QStringLiteral("\U0001F0CF.mem") << QByteArray("\xf0\x9f\x83\x8f.mem");
        QTest::newRow("a NUL") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                               << QByteArray("a\0b", 3);
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void textAndPathRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const std::filesystem::path path = cardPathFromText(text);
        QCOMPARE(QByteArray::fromStdString(path.native()), bytes);
        QCOMPARE(pathFromText(text), path);
        QCOMPARE(textFromPath(path), text);
    }

    // UTF-8 has no unpaired surrogates: the path would name another file, so it is refused
    // before anything is asked of the system, and the message shows a "?" in its place.
    void anUnpairedSurrogateIsRefused()
    {
        const QString text = QStringLiteral("/cards/card") + QChar(0xd800);
        std::optional<ConversionError> error;
        try {
            cardPathFromText(text);
        } catch (const ConversionError &thrown) {
            error = thrown;
        }
        QVERIFY2(error, "the text was taken as a path");
        QCOMPARE(error->failure(), ConversionFailure::InvalidName);
        QCOMPARE(std::string(error->what()),
                 std::string("\"/cards/card?\" is not a valid file name: it has characters the "
                             "file system cannot store."));
    }
};

QTEST_GUILESS_MAIN(TestPathText)
#include "tst_path_text.moc"
