#pragma once

#include "cards/utf8_path.h"

#include <string>
#include <string_view>

namespace tarvelo {

// The window system's texts are UTF-16 and the core's are UTF-8; a path's native form on
// Windows is the UTF-16 text itself, so the core's lossless path conversions serve for both.
inline std::wstring wideFromUtf8(std::string_view text)
{
    return pathFromUtf8(text).native();
}

inline std::string utf8FromWide(const std::wstring &text)
{
    return utf8FromPath(std::filesystem::path(text));
}

} // namespace tarvelo
