#pragma once

#include "cards/system_path.h"
#include <stdexcept>
#include <string>

namespace tarvelo {

// Why a conversion failed, in the terms the user is told.
enum class ConversionFailure {
    NoSuchFile, // nothing at the VGS card path
    AlreadyExists, // something is already at the Psemu card path
    FolderMissing, // a folder on the way to a path does not exist
    DifferentVolumes, // the two paths lie on different volumes
    AccessDenied,
    NameTooLong,
    InvalidName, // a path no file can have, or a folder or pattern where a card's name belongs
    Other,
    ReadOnlyVolume,
    FolderIntoItself, // the VGS card path is a folder, and the Psemu card path lies inside it
    SameEntry, // both paths name the card itself
    NotAFolder, // a part of the Psemu card path on the way to its name is a file
    NameNotStorable, // the volume cannot store the Psemu card's name
    InUse, // another program holds the card open
    InQuotes, // a path in quotation marks, which are no part of the name
    ReservedName, // a name the system keeps for a device (Windows' CON, NUL, COM1 and the like)
    NetworkPathUnreachable, // the share a path lies on cannot be reached
    VolumeFull, // the volume has no room left for a new name
};

// A failed conversion. The card is still at the VGS card path, and the Psemu card path is as
// it was before the attempt, unless the message names what a rename made in steps left there.
class ConversionError : public std::runtime_error
{
public:
    // `message` is a UTF-8 sentence for the user, naming the path; what() answers it.
    ConversionError(ConversionFailure failure, const std::string &message);

    ConversionFailure failure() const { return m_failure; }

private:
    ConversionFailure m_failure;
};

// Turns the VGS card file into the Psemu card file by renaming it. The paths are used exactly
// as given, relative ones against `relativeTo` or, where that is empty, the current folder;
// messages show them as given. The file's contents are never read or written, and nothing that
// already exists at the Psemu card path is ever replaced.
// Throws ConversionError on failure, with a reason looked for at the paths rather than guessed
// from the system's error alone. A Psemu card path whose file name holds a wildcard (as a file
// dialog's pattern does), and a name the system keeps for a device, are refused before anything
// is asked of the system, and a folder moved into itself before anything is written.
// How the rename is made, in steps where the file system cannot refuse to replace, and what an
// interrupted one can leave: docs/conversion.md.
void ConvertCard(const SystemPath &vgsPath, const SystemPath &psemuPath,
                 const SystemPath &relativeTo = {});

} // namespace tarvelo
