#include "app/command_line.h"

#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace tarvelo;

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

const QString folder = QStringLiteral("/home/user/Memory Cards");
const QString hint = QStringLiteral("Try 'tarvelo --help' for more information.\n");
const QString helpPattern
        = QStringLiteral("Usage: tarvelo \\[options\\] \\[FILE\\]\n"
                         "Converts VGS memory cards to Psemu memory cards.\n"
                         ".*\n  -h, --help +\\S.*\n  -v, --version +\\S.*\n.*\n  FILE +\\S.*"
                         "Exit status: 0 .*, 1 .*, 2 .*\n");

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void table_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<int>>("status"); // none: the window is shown
        QTest::addColumn<QString>("standardOutput"); // a pattern for the whole text
        QTest::addColumn<QString>("standardError");
        QTest::addColumn<QString>("vgsCardPath");
        const std::optional<int> window;

        QTest::newRow("none") << QStringList{"tarvelo"} << window << ""
                              << ""
                              << "";
        QTest::newRow("not even the program") << QStringList{} << window << ""
                                              << ""
                                              << "";
        QTest::newRow("--help") << QStringList{"tarvelo", "--help"} << std::optional(0)
                                << helpPattern << ""
                                << "";
        QTest::newRow("-h") << QStringList{"/usr/bin/tarvelo", "-h"} << std::optional(0)
                            << helpPattern << ""
                            << "";
        QTest::newRow("--help wins over a file") << QStringList{"tarvelo", "card.mem", "--help"}
                                                 << std::optional(0) << helpPattern << ""
                                                 << "";
        QTest::newRow("--version")
                << QStringList{"tarvelo", "--version"} << std::optional(0) << "tarvelo 1\\.00\n"
                << ""
                << "";
        QTest::newRow("-v") << QStringList{"./tarvelo", "-v"} << std::optional(0)
                            << "tarvelo 1\\.00\n"
                            << ""
                            << "";

        QTest::newRow("unknown option")
                << QStringList{"tarvelo", "--bogus"} << std::optional(2) << ""
                << "tarvelo: Unknown option 'bogus'.\n" + hint << "";
        QTest::newRow("unknown beside --help")
                << QStringList{"tarvelo", "--help", "-x"} << std::optional(2) << ""
                << "tarvelo: Unknown option 'x'.\n" + hint << "";
        QTest::newRow("a toolkit option is not read")
                << QStringList{"tarvelo", "-platform", "offscreen"} << std::optional(2) << ""
                << "tarvelo: Unknown option 'platform'.\n" + hint << "";
        QTest::newRow("a value for a flag")
                << QStringList{"tarvelo", "--version=2"} << std::optional(2) << ""
                << "tarvelo: Unexpected value after '--version'.\n" + hint << "";
        QTest::newRow("two files")
                << QStringList{"tarvelo", "a.mem", "b.mem"} << std::optional(2) << ""
                << "tarvelo: only one card file can be given, not 2.\n" + hint << "";
        QTest::newRow("an empty file name")
                << QStringList{"tarvelo", ""} << std::optional(2) << ""
                << "tarvelo: the card file's name is empty.\n" + hint << "";

        QTest::newRow("relative file") << QStringList{"tarvelo", "card.mem"} << window << ""
                                       << "" << folder + "/card.mem";
        QTest::newRow("leading ./") << QStringList{"tarvelo", ".//./card.mem"} << window << ""
                                    << "" << folder + "/card.mem";
        // After a symbolic link "link/.." is not the folder the name starts in.
        QTest::newRow(".. is kept") << QStringList{"tarvelo", "link/../card.mem"} << window << ""
                                    << "" << folder + "/link/../card.mem";
        QTest::newRow("absolute file, as given")
                << QStringList{"tarvelo", "/media/card//x/../a.mem"} << window << ""
                << ""
                << "/media/card//x/../a.mem";
        QTest::newRow("spaces and non-ASCII")
                << QStringList{"tarvelo", "Carte mémoire n° 1 ★.mem"} << window << ""
                << "" << folder + "/Carte mémoire n° 1 ★.mem";
        QTest::newRow("a name like an option, after --")
                << QStringList{"tarvelo", "--", "-card.mem"} << window << ""
                << "" << folder + "/-card.mem";
        QTest::newRow("a lone dash is a file") << QStringList{"tarvelo", "-"} << window << ""
                                               << "" << folder + "/-";
    }

    void table()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<int>, status);
        QFETCH(QString, standardOutput);
        QFETCH(QString, standardError);
        QFETCH(QString, vgsCardPath);

        const CommandLine result = parseCommandLine(arguments, folder);

        QCOMPARE(result.exitStatus, status);
        const QRegularExpression output(QRegularExpression::anchoredPattern(standardOutput),
                                        QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(output.match(result.standardOutput).hasMatch(), qPrintable(result.standardOutput));
        QCOMPARE(result.standardError, standardError);
        QCOMPARE(result.vgsCardPath, vgsCardPath);
    }

    void relativeFileInOtherFolders_data()
    {
        QTest::addColumn<QString>("currentFolder");
        QTest::addColumn<QString>("vgsCardPath");
        QTest::newRow("root") << "/"
                              << "/card.mem";
        QTest::newRow("a trailing slash") << "/cards/"
                                          << "/cards/card.mem";
        // A removed current folder has no name; the relative name still names the same file.
        QTest::newRow("unknown") << ""
                                 << "card.mem";
    }

    void relativeFileInOtherFolders()
    {
        QFETCH(QString, currentFolder);
        QFETCH(QString, vgsCardPath);
        QCOMPARE(parseCommandLine({"tarvelo", "card.mem"}, currentFolder).vgsCardPath, vgsCardPath);
    }

    // UTF-8 is decoded; a byte that is not part of it is kept, as path_text carries it.
    void argumentsAreDecodedAsUtf8()
    {
        const char *argv[]
                = {"tarvelo", "Carte m\xc3\xa9moire \xe2\x98\x85.mem", "\xff\xfe.mem", nullptr};
        QCOMPARE(argumentsFromMain(3, argv),
                 (QStringList{"tarvelo", QString::fromUtf8("Carte mémoire ★.mem"),
                              QString(QChar(0xdcff)) + QChar(0xdcfe) + QStringLiteral(".mem")}));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
