#pragma once

#include <filesystem>

namespace tarvelo {

// Moves the entry at `from` to `to` in one step of the file system, and never replaces anything
// already at `to`. The paths go to the system unchanged. Answers 0, or the errno value that says
// why nothing was moved. Each platform has its own implementation file.
int renameWithoutReplacing(const std::filesystem::path &from, const std::filesystem::path &to);

// Answers 0 when something is at `path` (a final symlink is not followed, so a dangling one
// counts), or the errno value of the failed look-up.
int lookUpEntry(const std::filesystem::path &path);

} // namespace tarvelo
