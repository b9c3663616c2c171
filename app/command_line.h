#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvelo {

// What the command line asks for: to end at once with a status and a text to print (--help,
// --version, a wrong command line), or to show the window, with a VGS card to start with.
struct CommandLine
{
    // Set when the program is to end without showing the window.
    std::optional<int> exitStatus;
    QString standardOutput;
    QString standardError;
    // The absolute path of the VGS card FILE given, or empty when none was given.
    QString vgsCardPath;
};

// Reads the program's arguments (the first one is the program itself). Toolkit options such
// as -platform are not recognised: they are unknown options like any other. A relative FILE is
// made absolute against `currentFolder`.
CommandLine parseCommandLine(const QStringList &arguments, const QString &currentFolder);

// The arguments as the system handed them over, in path_text's form: nothing of a name that is
// not UTF-8 is lost.
QStringList argumentsFromMain(int argc, const char *const *argv);

} // namespace tarvelo
