#include "windows/command_line_answer.h"

#include "cards/no_replace_rename.h"
#include "cards/utf8_path.h"
#include "interface/exit_status.h"
#include "interface/window_form.h"

#include <windows.h>

#include <system_error>

namespace tarvelo {

namespace {

// How a text went to an output: written, not at all since there is no such output, or not
// since the write failed (a full disk, a closed pipe).
enum class Written { Yes, NoOutput, Failed };

// Writes UTF-8 `text` to `handle`: as UTF-16 to a console, which then shows every character
// whatever its code page, and as the UTF-8 bytes to a file or pipe.
Written writeTo(HANDLE handle, const std::string &text)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return Written::NoOutput;
    DWORD mode = 0;
    DWORD written = 0;
    bool done = false;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = wideFromUtf8(text);
        done = ::WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr)
                && written == wide.size();
    } else {
        done = ::WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr)
                && written == text.size();
    }
    if (!done && ::GetLastError() == ERROR_SUCCESS)
        ::SetLastError(ERROR_WRITE_FAULT); // a part written and no reason given
    return done ? Written::Yes : Written::Failed;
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

// `text` with Windows' line ends, "\r\n", as a redirection to a file is to hold them.
std::string withWindowsLineEnds(const std::string &text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 32);
    for (const char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

// Writes `text` to the standard handle `which`, or where the program was handed none, to the
// parent's console.
Written deliver(DWORD which, const std::string &text)
{
    if (text.empty())
        return Written::Yes;
    const std::string lines = withWindowsLineEnds(text);
    const Written written = writeTo(::GetStdHandle(which), lines);
    return written == Written::NoOutput ? writeTo(parentConsole(), lines) : written;
}

} // namespace

int showCommandLineAnswer(const CommandLine &commandLine)
{
    int status = commandLine.exitStatus.value_or(exitStatus::done);
    std::string errorText = commandLine.standardError;
    const Written output = deliver(STD_OUTPUT_HANDLE, commandLine.standardOutput);
    // An output that takes nothing is told of, as GNU tools do, and the program fails with the
    // status of a command line that cannot be answered, as on Linux.
    if (output == Written::Failed) {
        errorText += writeErrorMessage(
                systemErrorText(std::error_code(int(::GetLastError()), std::system_category())));
        errorText += '\n';
        status = status == exitStatus::done ? exitStatus::cannotStart : status;
    }
    const bool outputShown = output != Written::NoOutput;
    const bool errorShown = deliver(STD_ERROR_HANDLE, errorText) != Written::NoOutput;
    if (outputShown && errorShown)
        return status;
    std::string text
            = (outputShown ? "" : commandLine.standardOutput) + (errorShown ? "" : errorText);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const UINT icon = status == exitStatus::done ? MB_ICONINFORMATION : MB_ICONERROR;
    ::MessageBoxW(nullptr, wideFromUtf8(text).c_str(), wideFromUtf8(formWindow.title).c_str(),
                  MB_OK | icon);
    return status;
}

} // namespace tarvelo
