#include "cards/windows/extended_length_path.h"

#include <windows.h>

namespace tarvelo {

namespace {

constexpr size_t plainPathLimit = MAX_PATH - 12;

bool hasDevicePrefix(const std::wstring &path)
{
    return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")
            || path.starts_with(L"\\??\\");
}

} // namespace

std::wstring extendedLengthPath(const WindowsPath &path)
{
    const std::wstring &given = path.native();
    if (hasDevicePrefix(given))
        return given;
    // The full form also drops trailing dots and blanks, as the plain calls do: after the
    // prefix the system changes nothing any more.
    const std::wstring full = systemFullPath(path);
    if (full.empty() || full.size() < plainPathLimit || hasDevicePrefix(full))
        return given;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring systemFullPath(const WindowsPath &path)
{
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::wstring full(size, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
    return full;
}

} // namespace tarvelo
