#pragma once

#include <filesystem>
#include <string>

namespace tarvelo {

// What a failed attempt could not take back: an entry it made at the new name on the way.
enum class LeftBehind {
    Nothing,
    SecondName, // a hard link to the entry, which therefore has both names now
    EmptyFile, // a placeholder file
    EmptyFolder, // a placeholder folder
    // a name at the new path that may be a second name of the entry, or another program's file:
    // nothing the system shows tells them apart, so it is left as it is
    MaybeSecondName,
};

// Which step of a rename made in steps failed. Whole: the rename was one call, or was refused
// before any step was tried.
enum class FailedStep {
    Whole,
    SecondName, // giving the entry its new name as a second name (a hard link)
    RemoveOldName, // removing the old name once the entry had the new one too
    Placeholder, // creating an empty placeholder at the new name
    RenameOntoPlaceholder, // renaming the entry onto its own placeholder
    RenameAfterPlaceholder, // renaming the entry to the new name freed again of its placeholder
};

struct RenameResult
{
    // 0 once the entry has moved; otherwise why it has not: an errno value, or on Windows the
    // negated system error code where no errno value says the same.
    int error = 0;
    LeftBehind leftBehind = LeftBehind::Nothing;
    FailedStep step = FailedStep::Whole;
};

// Moves the entry at `from` to `to` and never replaces anything already at `to`. The paths go
// to the system unchanged. After a failure the entry is still at `from`, and `to` is as it was
// unless leftBehind says otherwise. Each platform has its own implementation file.
RenameResult renameWithoutReplacing(const std::filesystem::path &from,
                                    const std::filesystem::path &to);

// Answers 0 when something is at `path` (a final symlink is not followed, so a dangling one
// counts), or the errno value of the failed look-up.
int lookUpEntry(const std::filesystem::path &path);

// Whether `from` is a folder and `to` lies inside it (or is it): such a move can never be done.
// Only looks, never writes.
bool movesFolderIntoItself(const std::filesystem::path &from, const std::filesystem::path &to);

// The system's own words for an error of RenameResult, in English whatever the locale, without
// a final full stop.
std::string systemErrorText(int error);

} // namespace tarvelo
