#pragma once

#include "cards/system_path.h"

#include <cstddef>
#include <string>

namespace tarvelo {

// What the conversion asks the system about its two paths after a rename failed, to say why.
// Each question reads names and attributes only: it opens no file and changes nothing.
// posix/path_inspection.cpp and windows/path_inspection.cpp answer them for their systems.

// The folder that the last name of `path` is in, as written ("." for a bare name).
inline SystemPath folderOf(const SystemPath &path)
{
    const SystemPath folder = path.parent_path();
    return folder.empty() ? SystemPath(SystemPath::string_type(1, SystemPath::value_type('.')))
                          : folder;
}

// What a path leads to, symlinks followed.
enum class EntryKind {
    Nothing, // nothing is there, or a folder on the way to the last name is a file
    File, // a file, or anything else that is not a folder
    Folder,
    Unknown, // the system would not say (access to a folder on the way is denied, say)
};
EntryKind entryKindAt(const SystemPath &path);

// Whether `first` and `second` name one entry: the same name in the same folder, or two
// spellings that the volume takes for one name (where it does not tell upper from lower case).
// A second name of the same file (a hard link) is another entry. Both must exist.
bool nameTheSameEntry(const SystemPath &first, const SystemPath &second);

// The longest name, in the units of the system's paths (bytes on POSIX, UTF-16 units on
// Windows), that the volume holding `folder` can store; 0 where the system does not say.
size_t longestNameIn(const SystemPath &folder);

// Whether the system would let this process add and remove names in `folder`, as far as its
// permissions go, so that a refusal there is about something else. False on Windows, which
// refuses a name it cannot store before it checks access: there a denial is one.
bool mayChangeFolder(const SystemPath &folder);

// The device name, in UTF-8, that the system takes the last name of `path` for whatever its
// extension (Windows' CON, NUL, COM1 and the like); empty for a file's name, and always on POSIX.
std::string reservedDeviceNameOf(const SystemPath &path);

// The network share that `path` lies on, as written, where that share cannot be reached; empty
// for a path on no share (always on POSIX, where a share is a mounted folder) or on one that
// answers.
SystemPath unreachableShareOf(const SystemPath &path);

// The name that the folder of `path` lists and that differs from the last name of `path` only
// in case; empty where it lists none. Only the POSIX fallback asks (a client whose
// server folds case), so on Windows it is always empty.
SystemPath nameListedInOtherCase(const SystemPath &path);

// Whether the system takes `path` in the current folder: a bare relative path, not one from a
// root or a drive of its own ("\\card.mcr" and "D:card.mcr" on Windows).
bool isTakenInTheCurrentFolder(const SystemPath &path);

// The process's current folder; empty where the system would not say.
SystemPath currentFolder();

} // namespace tarvelo
