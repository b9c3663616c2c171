#pragma once

#include <filesystem>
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
};

// A failed conversion. The card is still at the VGS card path, and the Psemu card path is as
// it was before the attempt, with two exceptions the message tells of. Where the rename had to
// be made in steps (see ConvertCard), the message names the step that failed and the system's
// reason, and says whether the card was touched; when a name that step made at the Psemu card
// path could not be removed again, or a name there cannot be told apart from a second name of
// the card, it is left there and the message names it.
class ConversionError : public std::runtime_error
{
public:
    // `message` is a UTF-8 sentence for the user, naming the path; what() answers it.
    ConversionError(ConversionFailure failure, std::filesystem::path path,
                    const std::string &message);

    ConversionFailure failure() const { return m_failure; }
    // The path the failure concerns.
    const std::filesystem::path &path() const { return m_path; }

private:
    ConversionFailure m_failure;
    std::filesystem::path m_path;
};

// Turns the VGS card file into the Psemu card file by renaming it. The paths are used exactly
// as given, relative ones against `relativeTo` or, where that is empty, the current folder;
// messages show them as given. The file's contents are never read or written, and nothing that
// already exists at the Psemu card path is ever replaced.
// Throws ConversionError on failure. A Psemu card path whose file name holds a wildcard ("*" or
// "?", as a file dialog's pattern does) is refused before anything is asked of the system, and a
// folder moved into itself before anything is written.
//
// Where the file system cannot rename without replacing (network file systems and some FUSE
// ones), the rename is made in steps: a hard link at the Psemu card path and the removal of the
// old name, or, without hard links, an empty placeholder created exclusively at the Psemu card
// path and a rename onto it. The old name is removed only once the Psemu card path is proven to
// be the card (by its inode, or by the card's link count), never because it looks like it; only
// what the attempt made is ever undone. The placeholder way has one window that no POSIX call
// closes: a program that renames a file of its own onto the Psemu card path between the
// placeholder's creation and the rename has that file replaced by the card.
//
// A conversion that is interrupted there (the process killed, the volume pulled out) never
// loses the card, but can leave it under both names (the link way), or leave an empty
// placeholder at the Psemu card path (the placeholder way). The next conversion to that path
// then fails because something already exists there.
//
// A failure's reason is looked for rather than guessed from the system's error alone: whether
// the folder is there, a part of the path is a file, the name is too long for the volume or
// holds a character that it cannot store, both paths name the card itself, or a path is in
// quotes.
void ConvertCard(const std::filesystem::path &vgsPath, const std::filesystem::path &psemuPath,
                 const std::filesystem::path &relativeTo = {});

} // namespace tarvelo
