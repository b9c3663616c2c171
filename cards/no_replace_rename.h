#pragma once

#include "cards/system_path.h"
#include <optional>
#include <string>
#include <system_error>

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
    // the placeholder, where the volume stopped answering before it could be looked at again
    MaybePlaceholder,
    // nothing: but the card has left the old name for the new one, and no step of this attempt
    // that moved it answered success (another conversion of the same card moved it meanwhile,
    // or a reply was lost), so this attempt does not claim the move
    MovedMeanwhile,
};

// Which step of a rename made in steps failed. Whole: the rename was one call, or was refused
// before any step was tried.
enum class FailedStep {
    Whole,
    SecondName, // giving the entry its new name as a second name (a hard link)
    RemoveOldName, // removing the old name once the entry had the new one too
    Placeholder, // creating an empty placeholder at the new name
    // storing the placeholder (closing it and opening it again) and checking, right before the
    // rename, that it is still the one made: no rename was asked for
    CheckPlaceholder,
    RenameOntoPlaceholder, // renaming the entry onto its own placeholder
    RenameAfterPlaceholder, // renaming the entry to the new name freed again of its placeholder
    // refused before anything was written: the folder lists a name that differs from the new
    // one only in case, which a server that ignores case (behind a client that does not) would
    // take for the same name
    NameInOtherCase,
};

// An errno value as an error code (std::generic_category); 0 is no error.
inline std::error_code errnoError(int value)
{
    return value == 0 ? std::error_code() : std::error_code(value, std::generic_category());
}

// The errno value an error code stands for, or 0 for none or a code of another category (on
// Windows, a system error code that no errno value says the same as). The core makes its codes
// with errnoError() or from a Windows code only; a std::filesystem code, which holds errno
// values in the system category on POSIX, would read as 0 here.
inline int errnoOf(const std::error_code &error)
{
    return error.category() == std::generic_category() ? error.value() : 0;
}

struct RenameResult
{
    // None once the entry has moved; otherwise why it has not: an errno value
    // (std::generic_category), or on Windows a system error code (std::system_category) where
    // no errno value says the same.
    std::error_code error;
    LeftBehind leftBehind = LeftBehind::Nothing;
    FailedStep step = FailedStep::Whole;
    // What the system itself answered to the failed step, where that is not `error`: fusefat
    // refuses a create on a full volume with EPERM, which `error` tells as ENOSPC; no error
    // where the step was answered as done but the look after it showed otherwise.
    std::optional<std::error_code> answered = std::nullopt;
};

// Moves the entry at `from` to `to` and never replaces anything already at `to`. The paths go
// to the system unchanged (on Windows, one too long for the plain calls in its extended-length
// form, extended_length_path.h). After a failure the entry is still at `from`, and `to` is as
// it was unless leftBehind says otherwise. Each platform has its own implementation file; how
// they rename, and the fallback where one call cannot: docs/conversion.md.
RenameResult renameWithoutReplacing(const SystemPath &from, const SystemPath &to);

// The looks below are each platform's own, defined beside its other looks
// (posix/path_inspection.cpp) or beside its rename, whose error reading they share
// (windows/no_replace_rename.cpp).

// Answers no error when something is at `path` (a final symlink is not followed, so a dangling
// one counts), or why the look-up failed, as RenameResult::error does.
std::error_code lookUpEntry(const SystemPath &path);

// Whether `from` is a folder and `to` lies inside it (or is it): such a move can never be done.
// Only looks, never writes.
bool movesFolderIntoItself(const SystemPath &from, const SystemPath &to);

// The system's own words for an error of RenameResult, in English whatever the locale, without
// a final full stop.
std::string systemErrorText(const std::error_code &error);

} // namespace tarvelo
