#include "cards/path_look.h"
#include "cards/extended_length_path.h"

#include <string>
#include <windows.h>

namespace tarvelo {

namespace fs = std::filesystem;

EntryKind entryKindAt(const fs::path &path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::Folder : EntryKind::File;
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
        return EntryKind::Nothing;
    case ERROR_PATH_NOT_FOUND:
        // The system does not tell a missing folder on the way from a file there.
        return EntryKind::PastAFile;
    default:
        return EntryKind::Unknown;
    }
}

bool nameTheSameEntry(const fs::path &first, const fs::path &second)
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

size_t longestNameIn(const fs::path &folder)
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

bool mayChangeFolder(const fs::path &)
{
    // Windows refuses a name it cannot store before it asks for access, so a denial is one.
    return false;
}

} // namespace tarvelo
