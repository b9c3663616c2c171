#include "app/command_line.h"

#include "app/path_text.h"
#include "form/version.h"

#include <QCommandLineParser>

namespace tarvelo {

namespace {

// Help and messages name the program as it is installed, whatever path started it.
const QString programName = QStringLiteral("tarvelo");

constexpr int usageErrorStatus = 2;

QString helpText(const QCommandLineParser &parser)
{
    // The parser's usage line names the program by the path that started it, or by a
    // placeholder when there is no application object yet.
    QString text = parser.helpText();
    text.replace(0, text.indexOf(u'\n'),
                 QStringLiteral("Usage: %1 [options] [FILE]").arg(programName));
    text += QStringLiteral(
            "\n"
            "Exit status: 0 after Exit or the close box, 1 when a conversion has failed, 2 for\n"
            "a wrong command line, when no display can be reached, or when this help or the\n"
            "version cannot be written (\"tarvelo: write error: ...\" on standard error).\n");
    return text;
}

CommandLine usageError(const QString &message)
{
    CommandLine result;
    result.exitStatus = usageErrorStatus;
    result.standardError = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                                   .arg(programName, message);
    return result;
}

// `path` made absolute by putting the current folder in front, and otherwise left as given:
// cleaning up ".." would be wrong after a symbolic link, so only a leading "./" is dropped.
// Without a current folder (it was removed, say) the path stays relative, which names the same
// file: the program never changes its current folder.
QString absolutePath(const QString &path, const QString &currentFolder)
{
    if (path.startsWith(u'/') || currentFolder.isEmpty())
        return path;
    qsizetype start = 0;
    while (path.mid(start).startsWith(QLatin1String("./"))) {
        start += 2;
        while (start < path.size() && path.at(start) == u'/')
            ++start;
    }
    QString folder = currentFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + path.mid(start);
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QString &currentFolder)
{
    QCommandLineParser parser;
    // "-platform" is one unknown option, not the letters p, l, a, ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
            "Converts VGS memory cards to Psemu memory cards.\n"
            "\n"
            "The window has two paths: the VGS card (.mem) to convert and the Psemu card\n"
            "(.mcr) to make. Convert renames the VGS card file to the Psemu card path:\n"
            "nothing is copied, no existing file is replaced, and nothing is kept between\n"
            "runs."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The VGS card to start with in the VGS card path "
                                                "box."),
                                 QStringLiteral("[FILE]"));

    // The parser takes the first argument for the program, which a start may leave out.
    if (!parser.parse(arguments.isEmpty() ? QStringList{programName} : arguments))
        return usageError(parser.errorText());

    CommandLine result;
    if (parser.isSet(help)) {
        result.exitStatus = 0;
        result.standardOutput = helpText(parser);
        return result;
    }
    if (parser.isSet(version)) {
        result.exitStatus = 0;
        result.standardOutput
                = QStringLiteral("%1 %2\n").arg(programName, QLatin1String(versionText));
        return result;
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(
                QStringLiteral("only one card file can be given, not %1.").arg(files.size()));
    if (files.size() == 1) {
        if (files.first().isEmpty())
            return usageError(QStringLiteral("the card file's name is empty."));
        result.vgsCardPath = absolutePath(files.first(), currentFolder);
    }
    return result;
}

QStringList argumentsFromMain(int argc, const char *const *argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(textFromPath(argv[i]));
    return arguments;
}

} // namespace tarvelo
