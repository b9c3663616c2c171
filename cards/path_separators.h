#pragma once

#include <cstddef>
#include <string_view>

namespace tarvelo {

// The characters that end a name in a path as this system's file dialogs take a typed one: on
// Windows "\" and "/" alike, and a colon too, a drive's ("D:card" is "card" on drive D) or any
// other; elsewhere "/".
#ifdef _WIN32
inline constexpr std::string_view nameSeparators = "\\/:";
#else
inline constexpr std::string_view nameSeparators = "/";
#endif

// The separators of a path's parts as the system reads the path: nameSeparators without the
// colon, which ends only a drive (lastNameStart).
inline constexpr std::string_view pathSeparators
        = nameSeparators.substr(0, nameSeparators.find(':'));

// Where the last name in `path` starts as the system reads it: after its last separator, or on
// Windows after a drive ("D:card.mcr" is "card.mcr" on drive D); its size where the path ends in
// a separator.
inline size_t lastNameStart(std::string_view path)
{
    const size_t separator = path.find_last_of(pathSeparators);
    if (separator != std::string_view::npos)
        return separator + 1;
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':')
        return 2;
#endif
    return 0;
}

} // namespace tarvelo
