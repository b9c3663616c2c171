#pragma once

#include "cards/windows/windows_path.h"
#include <string>

namespace tarvelo {

// The form of `path` that Windows takes at any length. A path whose full form is too long for
// the plain calls (MAX_PATH less the 12 characters a folder must leave for a file name) is made
// full, against the current folder as the system itself would, and given the extended-length
// prefix: \\?\ or, for a share, \\?\UNC\. With it the system takes the path as it is, up to
// 32,767 characters, whatever its long-path setting. Shorter paths, and paths that already have
// a \\?\ or \\.\ prefix, are answered unchanged.
std::wstring extendedLengthPath(const WindowsPath &path);

// The full form of `path` as the system resolves it (GetFullPathNameW): against the current
// folder, with / as \, without . and ..; empty if it has none.
std::wstring systemFullPath(const WindowsPath &path);

} // namespace tarvelo
