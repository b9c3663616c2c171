#pragma once

#include "interface/command_line.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvelo {

// What the command line asks for, with the VGS card's path in UTF-16.
using CommandLine = CommandLineOf<std::wstring>;

// Makes a path absolute, as the system would take it.
using AbsolutePath = std::function<std::wstring(const std::wstring &)>;

// Reads the program's arguments (the first one is the program itself) with the program's one
// command-line description, in which "/?", "/h", "/help" and "-?" ask for help as is customary
// on Windows, and an unknown option is named with its dashes. A FILE is made absolute by
// `absolutePath`.
CommandLine parseCommandLine(const std::vector<std::wstring> &arguments,
                             const AbsolutePath &absolutePath);

// `path` made absolute against the current folder the way the system resolves a relative name
// (GetFullPathNameW): "." and ".." are taken out textually, as every Windows program and the
// system's own file calls do, and "D:card.mem" or "\card.mem" get their drive. A \\?\ path,
// which the system takes exactly as written, and a path the system cannot resolve, are answered
// unchanged.
std::wstring fullPathOf(const std::wstring &path);

// The arguments of `commandLine` split by the system's rules (CommandLineToArgvW).
std::vector<std::wstring> argumentsOf(const wchar_t *commandLine);

} // namespace tarvelo
