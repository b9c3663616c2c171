#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvelo {

// What the command line asks for: to end at once with a status and a text to show (--help,
// --version, a wrong command line), or to show the window, with a VGS card to start with.
struct CommandLine
{
    // Set when the program is to end without showing the window.
    std::optional<int> exitStatus;
    std::string standardOutput; // UTF-8
    std::string standardError; // UTF-8
    // The absolute path of the VGS card FILE given, or empty when none was given.
    std::wstring vgsCardPath;
};

// Makes a path absolute, as the system would take it.
using AbsolutePath = std::function<std::wstring(const std::wstring &)>;

// Reads the program's arguments (the first one is the program itself) with the Linux program's
// options and texts, and "/?" for help as is customary on Windows. A FILE is made absolute by
// `absolutePath`.
CommandLine parseCommandLine(const std::vector<std::wstring> &arguments,
                             const AbsolutePath &absolutePath);

// `path` made absolute against the current folder the way the system resolves a relative name
// (GetFullPathNameW): "." and ".." are taken out textually, as every Windows program and the
// system's own file calls do, and "D:card.mem" or "\card.mem" get their drive. `path` unchanged
// when the system cannot resolve it.
std::wstring fullPathOf(const std::wstring &path);

// The arguments of `commandLine` split by the system's rules (CommandLineToArgvW).
std::vector<std::wstring> argumentsOf(const wchar_t *commandLine);

} // namespace tarvelo
