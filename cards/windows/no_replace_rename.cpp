#include "cards/no_replace_rename.h"
#include "cards/utf8_path.h"
#include "cards/windows/extended_length_path.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <windows.h>

namespace tarvelo {

namespace {

// The errno value that says the same as a Windows error code, or the code itself where none
// does, so that the system's own words can be told.
std::error_code errorFor(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return errnoError(ENOENT);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return errnoError(EEXIST);
    case ERROR_NOT_SAME_DEVICE:
        return errnoError(EXDEV);
    case ERROR_ACCESS_DENIED:
        return errnoError(EACCES);
    // Another program has the card open (an emulator that is running) or a part of it locked.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return errnoError(EBUSY);
    case ERROR_WRITE_PROTECT:
        return errnoError(EROFS);
    case ERROR_FILENAME_EXCED_RANGE:
        return errnoError(ENAMETOOLONG);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return errnoError(EINVAL);
    default:
        return {int(code), std::system_category()};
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
    return utf8FromWide(text);
}

struct FileIdentity
{
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity &) const = default;
};

// Which file or folder is at `path`: its volume and its number there. False if nothing can be
// opened there. Nothing is read or written, so no access to it is asked for.
bool identityOf(const wchar_t *path, FileIdentity &identity)
{
    const HANDLE file
            = ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(file, &information);
    ::CloseHandle(file);
    identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh,
                information.nFileIndexLow};
    return known;
}

} // namespace

RenameResult renameWithoutReplacing(const WindowsPath &from, const WindowsPath &to)
{
    // Without MOVEFILE_REPLACE_EXISTING nothing at `to` is replaced, and without
    // MOVEFILE_COPY_ALLOWED a move to another volume fails instead of copying. Paths longer than
    // the plain calls take go in their extended-length form.
    if (::MoveFileExW(extendedLengthPath(from).c_str(), extendedLengthPath(to).c_str(),
                      MOVEFILE_WRITE_THROUGH))
        return {};
    return {errorFor(::GetLastError())};
}

std::error_code lookUpEntry(const WindowsPath &path)
{
    if (::GetFileAttributesW(extendedLengthPath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return {};
    return errorFor(::GetLastError());
}

bool movesFolderIntoItself(const WindowsPath &from, const WindowsPath &to)
{
    const std::wstring folderPath = extendedLengthPath(from);
    const DWORD attributes = ::GetFileAttributesW(folderPath.c_str());
    FileIdentity folder;
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        || !identityOf(folderPath.c_str(), folder))
        return false;
    const std::wstring full = systemFullPath(to);
    // Up from the folder `to` would go into, comparing by identity rather than by spelling:
    // each folder on the way is the full path up to and with one of its separators.
    for (size_t end = full.find_last_of(L"\\/"); end != std::wstring::npos && end > 0;
         end = full.find_last_of(L"\\/", end - 1)) {
        FileIdentity up;
        if (identityOf(extendedLengthPath(full.substr(0, end + 1)).c_str(), up) && up == folder)
            return true;
    }
    return false;
}

std::string systemErrorText(const std::error_code &error)
{
    if (error.category() != std::system_category())
        return std::strerror(error.value());
    const auto code = DWORD(error.value());
    std::string text = messageText(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // Without English messages installed, the user's own language is the next best.
    if (text.empty())
        text = messageText(code, 0);
    if (text.empty())
        return "system error " + std::to_string(code);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace tarvelo
