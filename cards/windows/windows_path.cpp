#include "cards/windows/windows_path.h"

#include <algorithm>
#include <array>

namespace tarvelo {

namespace {

constexpr std::wstring_view verbatimPrefix = L"\\\\?\\";

// In a \\?\ path the system takes every character but "\" as it is, "/" included.
bool isSeparatorIn(std::wstring_view path, wchar_t c)
{
    return c == L'\\' || (c == L'/' && !path.starts_with(verbatimPrefix));
}

bool startsWithSeparator(std::wstring_view path, size_t at)
{
    return at < path.size() && isSeparatorIn(path, path[at]);
}

bool isLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

wchar_t upper(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

// Where the part that starts at `at` ends: at the next separator, or the path's end.
size_t partEnd(std::wstring_view path, size_t at)
{
    while (at < path.size() && !isSeparatorIn(path, path[at]))
        ++at;
    return at;
}

// Past `parts` parts from `at` and the separator after each (or to the end).
size_t pastParts(std::wstring_view path, size_t at, int parts)
{
    for (int part = 0; part < parts && at < path.size(); ++part) {
        at = partEnd(path, at);
        if (at < path.size())
            ++at;
    }
    return at;
}

bool equalsIgnoringCase(std::wstring_view text, std::wstring_view ascii)
{
    return text.size() == ascii.size()
            && std::equal(text.begin(), text.end(), ascii.begin(),
                          [](wchar_t a, wchar_t b) { return upper(a) == upper(b); });
}

// How long the root of `path` is: the drive, share or device and the separator after it, where
// the path has one.
size_t rootLength(std::wstring_view path)
{
    switch (formOf(path)) {
    case WindowsPathForm::Relative:
        return 0;
    case WindowsPathForm::DriveRelative:
        return 2;
    case WindowsPathForm::Rooted:
        return 1;
    case WindowsPathForm::DriveAbsolute:
        return 3;
    case WindowsPathForm::Share:
        return pastParts(path, 2, 2);
    case WindowsPathForm::Device: {
        // \\?\C:\, \\.\pipe\, \\?\Volume{...}\, and \\?\UNC\server\share\ with its share.
        if (path.size() <= 4)
            return path.size();
        const size_t device = partEnd(path, 4);
        const bool share = equalsIgnoringCase(path.substr(4, device - 4), L"UNC");
        return pastParts(path, 4, share ? 3 : 1);
    }
    }
    return 0;
}

// The drive letter a path is on by its start (C:\, C:card, \\?\C:\), or 0.
wchar_t driveOf(std::wstring_view path)
{
    const WindowsPathForm form = formOf(path);
    if (form == WindowsPathForm::DriveAbsolute || form == WindowsPathForm::DriveRelative)
        return upper(path[0]);
    if (form == WindowsPathForm::Device && path.size() >= 6 && isLetter(path[4]) && path[5] == L':'
        && (path.size() == 6 || path[6] == L'\\'))
        return upper(path[4]);
    return 0;
}

// The names the system keeps for devices in every folder, with the digits COMn and LPTn take.
constexpr std::array<std::wstring_view, 4> plainDeviceNames = {L"CON", L"PRN", L"AUX", L"NUL"};
constexpr std::array<std::wstring_view, 2> numberedDeviceNames = {L"COM", L"LPT"};

bool isDeviceDigit(wchar_t c)
{
    return (c >= L'1' && c <= L'9') || c == L'\u00b9' || c == L'\u00b2' || c == L'\u00b3';
}

} // namespace

WindowsPathForm formOf(std::wstring_view path)
{
    const auto separator = [path](size_t at) {
        return startsWithSeparator(path, at);
    };
    if (path.starts_with(L"\\??\\"))
        return WindowsPathForm::Device;
    if (separator(0) && separator(1)) {
        // \\.\ and \\?\ (either separator), and \\. or \\? alone, name devices; all else shares.
        if (path.size() >= 3 && (path[2] == L'.' || path[2] == L'?')
            && (path.size() == 3 || separator(3)))
            return WindowsPathForm::Device;
        return WindowsPathForm::Share;
    }
    if (separator(0))
        return WindowsPathForm::Rooted;
    if (path.size() >= 2 && path[1] == L':' && isLetter(path[0]))
        return separator(2) ? WindowsPathForm::DriveAbsolute : WindowsPathForm::DriveRelative;
    return WindowsPathForm::Relative;
}

WindowsPath WindowsPath::parent_path() const
{
    const std::wstring_view path = m_text;
    const size_t root = rootLength(path);
    if (path.size() <= root)
        return *this;
    size_t end = path.size();
    // The last name ends the path, or a separator does (a name "" after it, as for a folder).
    while (end > root && !isSeparatorIn(path, path[end - 1]))
        --end;
    while (end > root && isSeparatorIn(path, path[end - 1]))
        --end;
    return std::wstring(path.substr(0, end));
}

bool WindowsPath::has_relative_path() const
{
    return m_text.size() > rootLength(m_text);
}

WindowsPath operator/(const WindowsPath &folder, const WindowsPath &path)
{
    const std::wstring &given = path.native();
    const std::wstring &base = folder.native();
    if (base.empty() || given.empty())
        return given.empty() ? folder : path;
    const auto inFolder = [&base](std::wstring_view relative) {
        const bool separated = isSeparatorIn(base, base.back());
        return WindowsPath(base + (separated ? L"" : L"\\") + std::wstring(relative));
    };
    switch (formOf(given)) {
    case WindowsPathForm::Relative:
        return inFolder(given);
    case WindowsPathForm::DriveRelative:
        // Another drive's current folder is that drive's own.
        if (driveOf(base) != upper(given[0]))
            return path;
        return inFolder(std::wstring_view(given).substr(2));
    case WindowsPathForm::Rooted: {
        // From the root of the folder's drive or share, without the separator that ends it.
        std::wstring root(base.substr(0, rootLength(base)));
        if (root.empty() || formOf(base) == WindowsPathForm::Rooted)
            return path;
        while (!root.empty() && isSeparatorIn(root, root.back()))
            root.pop_back();
        return WindowsPath(root + given);
    }
    case WindowsPathForm::DriveAbsolute:
    case WindowsPathForm::Share:
    case WindowsPathForm::Device:
        break;
    }
    return path;
}

std::wstring shareOf(std::wstring_view path)
{
    const WindowsPathForm form = formOf(path);
    const bool onShare = form == WindowsPathForm::Share
            || (path.starts_with(verbatimPrefix)
                && equalsIgnoringCase(path.substr(4, 4), L"UNC\\"));
    if (!onShare)
        return {};
    std::wstring share(path.substr(0, rootLength(path)));
    while (!share.empty() && isSeparatorIn(share, share.back()))
        share.pop_back();
    return share;
}

std::wstring reservedDeviceName(std::wstring_view path)
{
    const WindowsPathForm form = formOf(path);
    if (form == WindowsPathForm::Share || form == WindowsPathForm::Device)
        return {};
    size_t start = path.size();
    while (start > rootLength(path) && !isSeparatorIn(path, path[start - 1]))
        --start;
    // As the system reads it: up to the first dot or colon, without the blanks before that.
    std::wstring_view name = path.substr(start);
    name = name.substr(0, std::min(name.find_first_of(L".:"), name.size()));
    while (!name.empty() && name.back() == L' ')
        name.remove_suffix(1);
    for (const std::wstring_view device : plainDeviceNames)
        if (equalsIgnoringCase(name, device))
            return std::wstring(name);
    for (const std::wstring_view device : numberedDeviceNames)
        if (name.size() == 4 && equalsIgnoringCase(name.substr(0, 3), device)
            && isDeviceDigit(name[3]))
            return std::wstring(name);
    return {};
}

} // namespace tarvelo
