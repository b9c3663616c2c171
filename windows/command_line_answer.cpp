#include "windows/command_line_answer.h"

#include "windows/wide_text.h"

#include <windows.h>

namespace tarvelo {

namespace {

// Writes UTF-8 `text` to `handle`: as UTF-16 to a console, which then shows every character
// whatever its code page, and as the UTF-8 bytes to a file or pipe.
bool writeTo(HANDLE handle, const std::string &text)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = wideFromUtf8(text);
        return ::WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr)
                && written == wide.size();
    }
    return ::WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr)
            && written == text.size();
}

// The console of the process that started this one, if it has one, opened for writing.
HANDLE parentConsole()
{
    static HANDLE console = [] {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS))
            return INVALID_HANDLE_VALUE;
        return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

// Writes `text` to the standard handle `which` or else to the parent's console; answers
// whether either took it.
bool deliver(DWORD which, const std::string &text)
{
    return text.empty() || writeTo(::GetStdHandle(which), text) || writeTo(parentConsole(), text);
}

} // namespace

void showCommandLineAnswer(const CommandLine &commandLine)
{
    const bool outputShown = deliver(STD_OUTPUT_HANDLE, commandLine.standardOutput);
    const bool errorShown = deliver(STD_ERROR_HANDLE, commandLine.standardError);
    if (outputShown && errorShown)
        return;
    std::string text = (outputShown ? "" : commandLine.standardOutput)
            + (errorShown ? "" : commandLine.standardError);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const UINT icon = commandLine.exitStatus.value_or(0) == 0 ? MB_ICONINFORMATION : MB_ICONERROR;
    ::MessageBoxW(nullptr, wideFromUtf8(text).c_str(), L"Tarvelo", MB_OK | icon);
}

} // namespace tarvelo
