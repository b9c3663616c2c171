#include "cards/no_replace_rename.h"
#include "cards/utf8_path.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <windows.h>

namespace tarvelo {

namespace fs = std::filesystem;

namespace {

// The errno value that says the same as a Windows error code, or the negated code where none
// does, so that the system's own words can be told.
int errorFor(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return EINVAL;
    default:
        return -int(code);
    }
}

// FormatMessageW's text for `code` in `language`, without its line break; empty if it has none.
std::string messageText(DWORD code, DWORD language)
{
    wchar_t *buffer = nullptr;
    const DWORD size = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                                | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, language,
                                        reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", size);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return utf8FromPath(fs::path(text));
}

} // namespace

RenameResult renameWithoutReplacing(const fs::path &from, const fs::path &to)
{
    // Without MOVEFILE_REPLACE_EXISTING nothing at `to` is replaced, and without
    // MOVEFILE_COPY_ALLOWED a move to another volume fails instead of copying.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return {};
    return {errorFor(::GetLastError())};
}

int lookUpEntry(const fs::path &path)
{
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return 0;
    return errorFor(::GetLastError());
}

bool movesFolderIntoItself(const fs::path &from, const fs::path &to)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(from, error)))
        return false;
    // Up from the folder `to` would go into, comparing by identity rather than by spelling.
    const fs::path folder = fs::absolute(to, error).parent_path();
    for (fs::path up = folder; !error && !up.empty(); up = up.parent_path()) {
        if (fs::equivalent(up, from, error))
            return true;
        if (up == up.parent_path())
            break;
    }
    return false;
}

std::string systemErrorText(int error)
{
    if (error >= 0)
        return std::strerror(error);
    std::string text = messageText(DWORD(-error), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // Without English messages installed, the user's own language is the next best.
    if (text.empty())
        text = messageText(DWORD(-error), 0);
    if (text.empty())
        return "system error " + std::to_string(-error);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace tarvelo
