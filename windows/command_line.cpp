#include "windows/command_line.h"

#include "cards/extended_length_path.h"
#include "form/version.h"
#include "windows/system_function.h"
#include "windows/wide_text.h"

#include <windows.h>

#include <shellapi.h>

namespace tarvelo {

namespace {

// Help and messages name the program as it is installed, whatever path started it.
constexpr char programName[] = "tarvelo";

constexpr int usageErrorStatus = 2;

constexpr char helpText[]
        = "Usage: tarvelo [options] [FILE]\n"
          "Converts VGS memory cards to Psemu memory cards.\n"
          "\n"
          "The window has two paths: the VGS card (.mem) to convert and the Psemu card\n"
          "(.mcr) to make. Convert renames the VGS card file to the Psemu card path:\n"
          "nothing is copied, no existing file is replaced, and nothing is kept between\n"
          "runs.\n"
          "\n"
          "Options:\n"
          "  -h, --help, /?  Shows this help and exits.\n"
          "  -v, --version   Shows the version and exits.\n"
          "\n"
          "Arguments:\n"
          "  FILE            The VGS card to start with in the VGS card path box.\n"
          "\n"
          "Exit status: 0 after Exit or the close box, 1 when a conversion has failed, 2 for\n"
          "a wrong command line, or when this help or the version cannot be written\n"
          "(\"tarvelo: write error: ...\" on standard error).\n";

CommandLine usageError(const std::string &message)
{
    CommandLine result;
    result.exitStatus = usageErrorStatus;
    result.standardError = std::string(programName) + ": " + message + "\nTry '" + programName
            + " --help' for more information.\n";
    return result;
}

CommandLine endWith(const std::string &text)
{
    CommandLine result;
    result.exitStatus = 0;
    result.standardOutput = text;
    return result;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::wstring> &arguments,
                             const AbsolutePath &absolutePath)
{
    bool help = false;
    bool version = false;
    bool optionsEnd = false;
    std::vector<std::wstring> files;
    std::vector<std::string> unknown;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring &argument = arguments[i];
        if (optionsEnd || argument.size() < 2 || argument[0] != L'-') {
            if (!optionsEnd && argument == L"/?")
                help = true;
            else
                files.push_back(argument);
            continue;
        }
        if (argument == L"--") {
            optionsEnd = true;
            continue;
        }
        // "-name" is the option "name", as "--name" is: not the letters n, a, m, e.
        const std::wstring option = argument.substr(argument[1] == L'-' ? 2 : 1);
        const size_t equals = option.find(L'=');
        const std::wstring name = option.substr(0, equals);
        const bool isHelp = name == L"h" || name == L"help";
        const bool isVersion = name == L"v" || name == L"version";
        if (!isHelp && !isVersion) {
            unknown.push_back(utf8FromWide(name));
            continue;
        }
        if (equals != std::wstring::npos)
            return usageError("Unexpected value after '"
                              + utf8FromWide(argument.substr(0, argument.find(L'='))) + "'.");
        help = help || isHelp;
        version = version || isVersion;
    }

    if (unknown.size() == 1)
        return usageError("Unknown option '" + unknown.front() + "'.");
    if (unknown.size() > 1) {
        std::string names = unknown.front();
        for (size_t i = 1; i < unknown.size(); ++i)
            names += ", " + unknown[i];
        return usageError("Unknown options: " + names + ".");
    }
    if (help)
        return endWith(helpText);
    if (version)
        return endWith(std::string(programName) + " " + versionText + "\n");
    if (files.size() > 1)
        return usageError("only one card file can be given, not " + std::to_string(files.size())
                          + ".");
    CommandLine result;
    if (files.size() == 1) {
        if (files.front().empty())
            return usageError("the card file's name is empty.");
        result.vgsCardPath = absolutePath(files.front());
    }
    return result;
}

std::wstring fullPathOf(const std::wstring &path)
{
    const std::wstring full = systemFullPath(path);
    return full.empty() ? path : full;
}

std::vector<std::wstring> argumentsOf(const wchar_t *commandLine)
{
    // Nothing after the program's name, as at a start from a shortcut or Explorer: the shell's
    // splitter, and the shell's DLLs with it, are not needed. Its rule for the name: up to the
    // next quote when it starts with one, else up to the first blank.
    if (commandLine && *commandLine) {
        const bool quoted = *commandLine == L'"';
        const wchar_t *begin = commandLine + (quoted ? 1 : 0);
        const wchar_t *end = begin;
        while (*end && (quoted ? *end != L'"' : *end != L' ' && *end != L'\t'))
            ++end;
        const wchar_t *rest = end + (quoted && *end ? 1 : 0);
        while (*rest == L' ' || *rest == L'\t')
            ++rest;
        if (!*rest)
            return {std::wstring(begin, end)};
    }
    static const SystemFunctions<decltype(&::CommandLineToArgvW)> shell(L"shell32.dll",
                                                                        {"CommandLineToArgvW"});
    std::vector<std::wstring> arguments;
    int count = 0;
    wchar_t **split
            = shell.loaded() ? std::get<0>(shell.functions())(commandLine, &count) : nullptr;
    if (!split)
        return arguments;
    arguments.assign(split, split + count);
    ::LocalFree(split);
    return arguments;
}

} // namespace tarvelo
