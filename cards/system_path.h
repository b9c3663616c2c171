#pragma once

#include "cards/utf8_path.h"

#include <string_view>

#ifdef _WIN32
#include "cards/windows/windows_path.h"
#else
#include <filesystem>
#endif

namespace tarvelo {

// A path in the system's own form, read by the system's own rules: on Windows a WindowsPath, so
// that share and device paths are read as Windows reads them; elsewhere std::filesystem::path.
#ifdef _WIN32
using SystemPath = WindowsPath;

inline SystemPath systemPathFromUtf8(std::string_view text)
{
    return wideFromUtf8(text);
}

inline std::string utf8FromPath(const WindowsPath &path)
{
    return utf8FromWide(path.native());
}
#else
using SystemPath = std::filesystem::path;

inline SystemPath systemPathFromUtf8(std::string_view text)
{
    return pathFromUtf8(text);
}
#endif

} // namespace tarvelo
