// The Linux program's side of the command line: its arguments in path_text's form, a FILE made
// absolute against the current folder, and the answers QCommandLineParser gave, byte for byte.
#include "app/command_line.h"

#include "app/path_text.h"
#include "interface/version.h"

#include <QCommandLineParser>
#include <QTest>

#include <optional>
#include <string_view>

using namespace tarvelo;

namespace {

const QString folder = QStringLiteral("/home/user/Memory Cards");

QString qt(std::string_view text)
{
    return QString::fromUtf8(text);
}

// What QCommandLineParser answers, set up as the program once had it, with its texts in the
// 8-bit form they were printed in: the reference the program's own reading and the layout of
// its help keep to, byte for byte. The texts are the program's own (tests/interface checks
// them), and so is its usage line, which Qt's would make the test's.
CommandLine qtAnswer(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(qt(programDescription) + "\n\n" + qt(helpText::explanation));
    const QCommandLineOption help({"h", "help"}, qt(helpText::helpOption));
    const QCommandLineOption version({"v", "version"}, qt(helpText::versionOption));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(qt(helpText::fileName), qt(helpText::file),
                                 "[" + qt(helpText::fileName) + "]");
    CommandLine answer;
    const auto usageError = [&answer](const QString &message) {
        answer.exitStatus = 2;
        answer.standardError = usageErrorMessage(message.toLocal8Bit().toStdString());
        return answer;
    };
    if (!parser.parse(arguments.isEmpty() ? QStringList{"tarvelo"} : arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help) || parser.isSet(version)) {
        answer.exitStatus = 0;
        // Only the parser's part of help, after its usage line: what follows the parser's part
        // is the program's own.
        const QString text = parser.helpText();
        answer.standardOutput = parser.isSet(help)
                ? text.mid(text.indexOf(u'\n')).toLocal8Bit().toStdString()
                : "version";
        return answer;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(
                QStringLiteral("only one card file can be given, not %1.").arg(files.size()));
    if (files.size() == 1 && files.first().isEmpty())
        return usageError(QStringLiteral("the card file's name is empty."));
    answer.vgsCardPath = files.value(0);
    return answer;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Every command line of up to three arguments made of these gets the parser's answer.
    void answersAreWhatQCommandLineParserGave()
    {
        const QStringList pool = {
                "--help",
                "-h",
                "-help",
                "--version",
                "-v",
                "-version",
                "--bogus",
                "-x",
                "-platform",
                "--version=2",
                "--help=x",
                "-h=",
                "--=",
                "-=",
                "---x",
                "-hv",
                "--",
                "-",
                "",
                "a.mem",
                "b c.mem",
                "/?",
                "--carte-mémoire",
                // A byte that is not UTF-8, as argumentsFromMain carries it.
                QStringLiteral("--x") + QChar(0xdcff),
        };
        QList<QStringList> commandLines = {{}, {"tarvelo"}};
        for (const QString &first : pool) {
            commandLines.append({"tarvelo", first});
            for (const QString &second : pool) {
                commandLines.append({"tarvelo", first, second});
                for (const QString &third : pool)
                    commandLines.append({"tarvelo", first, second, third});
            }
        }
        for (const QStringList &arguments : std::as_const(commandLines)) {
            const QByteArray shown = "[" + arguments.join("|").toUtf8() + "]";
            // No current folder: a relative FILE stays as given.
            const CommandLine answer = parseCommandLine(arguments, QString());
            const CommandLine expected = qtAnswer(arguments);
            const auto failure = [&shown](const std::string &text) {
                return QByteArray(shown + "\n" + text.c_str());
            };
            QVERIFY2(answer.exitStatus == expected.exitStatus, shown.constData());
            if (expected.standardOutput == "version")
                QVERIFY2(answer.standardOutput.starts_with("tarvelo "), shown.constData());
            else if (!expected.standardOutput.empty())
                QVERIFY2(answer.standardOutput.substr(answer.standardOutput.find('\n'))
                                 .starts_with(expected.standardOutput + "\nExit status: 0 "),
                         failure(answer.standardOutput).constData());
            else
                QVERIFY2(answer.standardOutput.empty(), failure(answer.standardOutput).constData());
            QVERIFY2(answer.standardError == expected.standardError,
                     failure(answer.standardError).constData());
            QVERIFY2(answer.vgsCardPath == expected.vgsCardPath, shown.constData());
        }
    }

    void theFileIsMadeAbsolute_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("vgsCardPath");
        QTest::newRow("relative file") << "card.mem" << folder + "/card.mem";
        QTest::newRow("leading ./") << ".//./card.mem" << folder + "/card.mem";
        // After a symbolic link "link/.." is not the folder the name starts in.
        QTest::newRow(".. is kept") << "link/../card.mem" << folder + "/link/../card.mem";
        QTest::newRow("absolute file, as given") << "/media/card//x/../a.mem"
                                                 << "/media/card//x/../a.mem";
        QTest::newRow("spaces and non-ASCII")
                << "Carte mémoire n° 1 ★.mem" << folder + "/Carte mémoire n° 1 ★.mem";
        QTest::newRow("a lone dash is a file") << "-" << folder + "/-";
        QTest::newRow("\"/?\" is a file") << "/?"
                                          << "/?";
    }

    void theFileIsMadeAbsolute()
    {
        QFETCH(QString, file);
        QFETCH(QString, vgsCardPath);
        const CommandLine commandLine = parseCommandLine({"tarvelo", file}, folder);
        QCOMPARE(commandLine.exitStatus, std::nullopt);
        QCOMPARE(commandLine.vgsCardPath, vgsCardPath);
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

    // A FILE whose name is not UTF-8 reaches the window as the very bytes it was given; a
    // message can only show such a byte as U+FFFD.
    void aNameThatIsNotUtf8IsKept()
    {
        const char *card[] = {"tarvelo", "carte \xe9t\xe9.mem", nullptr};
        const CommandLine commandLine = parseCommandLine(argumentsFromMain(2, card), "/cards");
        QCOMPARE(commandLine.exitStatus, std::nullopt);
        QCOMPARE(pathFromText(commandLine.vgsCardPath).native(),
                 std::string("/cards/carte \xe9t\xe9.mem"));

        const char *option[] = {"tarvelo", "--\xe9t\xe9", nullptr};
        QCOMPARE(parseCommandLine(argumentsFromMain(2, option), "/cards").standardError,
                 usageErrorMessage("Unknown option '\xef\xbf\xbdt\xef\xbf\xbd'."));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
