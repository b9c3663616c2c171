#pragma once

#include "interface/command_line.h"

#include <QString>
#include <QStringList>

namespace tarvelo {

// What the command line asks for, with the VGS card's path in path_text's form.
using CommandLine = CommandLineOf<QString>;

// Reads the program's arguments (the first one is the program itself) with the program's one
// command-line description. A relative FILE is made absolute against `currentFolder`.
CommandLine parseCommandLine(const QStringList &arguments, const QString &currentFolder);

// The arguments as the system handed them over, in path_text's form: nothing of a name that is
// not UTF-8 is lost.
QStringList argumentsFromMain(int argc, const char *const *argv);

} // namespace tarvelo
