#include "cards/path_inspection.h"
#include "cards/utf8_path.h"
#include "cards/windows/extended_length_path.h"
#include "cards/windows/windows_path.h"

#include <string>
#include <windows.h>

namespace tarvelo {

EntryKind entryKindAt(const WindowsPath &path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::Folder : EntryKind::File;
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    // A folder on the way is missing, or is a file: the system does not tell which.
    case ERROR_PATH_NOT_FOUND:
        return EntryKind::Nothing;
    default:
        return EntryKind::Unknown;
    }
}

bool nameTheSameEntry(const WindowsPath &first, const WindowsPath &second)
{
    // Windows takes a path by its text ("." and ".." too) and its names without regard to
    // case, so one full path, spelt either way, is one entry.
    if (::GetFileAttributesW(first.c_str()) == INVALID_FILE_ATTRIBUTES
        || ::GetFileAttributesW(second.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    const std::wstring a = systemFullPath(first);
    const std::wstring b = systemFullPath(second);
    return !a.empty()
            && ::CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE)
            == CSTR_EQUAL;
}

size_t longestNameIn(const WindowsPath &folder)
{
    const std::wstring full = systemFullPath(folder);
    std::wstring root(full.size() + 2, L'\0');
    DWORD longest = 0;
    if (full.empty() || !::GetVolumePathNameW(full.c_str(), root.data(), DWORD(root.size()))
        || !::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, &longest, nullptr, nullptr,
                                    0))
        return 0;
    return longest;
}

bool mayChangeFolder(const WindowsPath &)
{
    // Windows refuses a name it cannot store before it checks access: an access denial there is
    // already the refusal of the name.
    return false;
}

std::string reservedDeviceNameOf(const WindowsPath &path)
{
    return utf8FromWide(reservedDeviceName(path.native()));
}

WindowsPath unreachableShareOf(const WindowsPath &path)
{
    const std::wstring share = shareOf(path.native());
    if (share.empty() || ::GetFileAttributesW((share + L"\\").c_str()) != INVALID_FILE_ATTRIBUTES)
        return {};
    switch (::GetLastError()) {
    // Wine answers a share it does not serve as a path that is not there, or where it serves
    // none at all, as a device of the wrong type.
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_BAD_DEV_TYPE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NETWORK_BUSY:
    case ERROR_CONNECTION_REFUSED:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE:
    case ERROR_REM_NOT_LIST:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NET_RESP:
    case ERROR_NO_NET_OR_BAD_PATH:
    case ERROR_NO_NETWORK:
    case ERROR_SEM_TIMEOUT:
        return share;
    default:
        // Access denied, or a logon refused: the share answers.
        return {};
    }
}

bool isTakenInTheCurrentFolder(const WindowsPath &path)
{
    return !path.empty() && formOf(path.native()) == WindowsPathForm::Relative;
}

WindowsPath currentFolder()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return {};
    std::wstring folder(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, folder.data());
    if (length == 0 || length >= size)
        return {};
    folder.resize(length);
    return folder;
}

WindowsPath nameListedInOtherCase(const WindowsPath &)
{
    return {};
}

} // namespace tarvelo
