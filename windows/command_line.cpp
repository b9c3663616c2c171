#include "windows/command_line.h"

#include "cards/windows/extended_length_path.h"
#include "cards/utf8_path.h"
#include "windows/system_function.h"

#include <windows.h>

#include <shellapi.h>

namespace tarvelo {

CommandLine parseCommandLine(const std::vector<std::wstring> &arguments,
                             const AbsolutePath &absolutePath)
{
    return readCommandLine<std::wstring>(arguments, windowsCommandLine, utf8FromWide, absolutePath);
}

std::wstring fullPathOf(const std::wstring &path)
{
    // The system takes a \\?\ path exactly as written, ".." included.
    if (path.starts_with(L"\\\\?\\"))
        return path;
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
