#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace tarvelo {

// A Windows path in the system's own UTF-16 form, read by the system's rules rather than by a
// portable library's: "\\server\share\...", "\\?\..." and "\\.\..." are absolute, "C:card" is
// relative to drive C's current folder and "\card" to the current drive's root. The text is
// kept exactly as given; nothing here folds "." or "..", or turns "/" into "\".
//
// It answers the few questions the core asks of std::filesystem::path elsewhere, by the same
// names, so that the Windows program needs no std::filesystem (and none of the locale machinery
// that comes with it in a static build).
class WindowsPath
{
public:
    using value_type = wchar_t;
    using string_type = std::wstring;

    WindowsPath() = default;
    WindowsPath(std::wstring text) : m_text(std::move(text)) { }
    WindowsPath(const wchar_t *text) : m_text(text) { }
    // Any path type that keeps its text in UTF-16 (std::filesystem::path, in the tests).
    template<typename Path>
    requires(!std::same_as<Path, WindowsPath>) && requires(const Path &path)
    {
        {
            path.native()
            } -> std::convertible_to<const std::wstring &>;
    }
    WindowsPath(const Path &path) : m_text(path.native()) { }

    const std::wstring &native() const { return m_text; }
    const wchar_t *c_str() const { return m_text.c_str(); }
    bool empty() const { return m_text.empty(); }

    // The path without its last name: the folder that name is in, or the root itself for a
    // root ("C:\", "\\server\share\"); empty for a bare relative name.
    WindowsPath parent_path() const;
    // Whether anything follows the root.
    bool has_relative_path() const;

    bool operator==(const WindowsPath &) const = default;

private:
    std::wstring m_text;
};

// `path` as the system takes it when `folder` is the current folder: a relative path in it, a
// path from the root ("\card") on its drive or share, "C:card" in it when it is on drive C.
// Every other path, absolute by the system's rules, is answered exactly as given.
WindowsPath operator/(const WindowsPath &folder, const WindowsPath &path);

// How the system reads a path's start.
enum class WindowsPathForm {
    Relative, // card.mem
    DriveRelative, // C:card.mem
    Rooted, // \cards\card.mem, on the current drive
    DriveAbsolute, // C:\cards\card.mem
    Share, // \\server\share\card.mem
    Device, // \\?\..., \\.\..., \??\... (\\?\UNC\server\share\... included)
};
WindowsPathForm formOf(std::wstring_view path);

// The share a path lies on, as written ("\\server\share" or "\\?\UNC\server\share"); empty
// for a path on no share.
std::wstring shareOf(std::wstring_view path);

// The device name ("COM1", "nul") that the last name of `path` stands for, where the system
// takes that name for a device whatever its extension: CON, PRN, AUX, NUL, COM1 to COM9 and LPT1
// to LPT9, also with a superscript 1, 2 or 3, in any case, with blanks after it or an extension.
// Empty for any other name, and for paths in which the system maps no device names (on a share,
// or in the device forms).
std::wstring reservedDeviceName(std::wstring_view path);

} // namespace tarvelo
