#include "app/command_line.h"

#include "app/path_text.h"
#include "app/platform_start.h"

namespace tarvelo {

namespace {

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
    // Read in the 8-bit form the texts are printed in, UTF-8, where a byte that is not part of
    // UTF-8 shows as U+FFFD (toUtf8 would make it "?"); the FILE keeps it.
    return readCommandLine<QString>(
            arguments, platformCommandLine,
            [](const QString &argument) { return argument.toLocal8Bit().toStdString(); },
            [&currentFolder](const QString &file) { return absolutePath(file, currentFolder); });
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
