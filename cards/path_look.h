#pragma once

#include <cstddef>
#include <filesystem>

namespace tarvelo {

// Looks that tell why a rename failed. They only look: nothing is written, and no file's
// contents are read. Each platform has its own implementation file.

// The folder that the last name of `path` is in, as written ("." for a bare name).
inline std::filesystem::path folderOf(const std::filesystem::path &path)
{
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// What a path leads to, symlinks followed.
enum class EntryKind {
    Nothing, // nothing is there
    PastAFile, // a part of the path before its last name is a file, not a folder
    File, // a file, or anything else that is not a folder
    Folder,
    Unknown, // the system would not say (access to a folder on the way is denied, say)
};
EntryKind entryKindAt(const std::filesystem::path &path);

// Whether `first` and `second` name one entry: the same name in the same folder, or two
// spellings that the volume takes for one name (where it does not tell upper from lower case).
// A second name of the same file (a hard link) is another entry. Both must exist.
bool nameTheSameEntry(const std::filesystem::path &first, const std::filesystem::path &second);

// The longest name, in the units of the system's paths (bytes on POSIX, UTF-16 units on
// Windows), that the volume holding `folder` can store; 0 where the system does not say.
size_t longestNameIn(const std::filesystem::path &folder);

// Whether the system would let this process add and remove names in `folder`, as far as its
// permissions go, so that a refusal there is about something else. False on Windows, which
// refuses a name it cannot store before it checks access: there a denial is one.
bool mayChangeFolder(const std::filesystem::path &folder);

} // namespace tarvelo
