#pragma once

#include "cards/card_conversion.h"
#include "cards/card_path.h"
#include "cards/no_replace_rename.h"

#include <string>
#include <string_view>

namespace tarvelo {

// One failure and its text. In the text {vgs} and {psemu} stand for the two paths as given,
// {path} for the one at fault and {name} for its last name, each in quotes; {box} for the
// name of its box, {part} for a path that FailureDetails gives, and {reason} for its words.
struct FailureText
{
    ConversionFailure failure;
    std::string_view text;
};

// Every failure's text, for every front-end.
namespace texts {
using enum ConversionFailure;
inline constexpr FailureText emptyPath{
        InvalidName, "The {box} is empty, and an empty path is not a valid file name."};
inline constexpr FailureText nulInPath{
        InvalidName, "{path} is not a valid file name: it contains a NUL character."};
inline constexpr FailureText wildcard{
        InvalidName,
        "{path} is not a file name for a card: its name {name} holds the "
        "wildcard {reason}, as a file dialog's pattern does."};
inline constexpr FailureText psemuNamesAFolder{
        InvalidName,
        "{path} ends in {reason}, so it names a folder, and a "
        "card can only be moved to a file name."};
inline constexpr FailureText vgsNamesAFolder{
        InvalidName, "{path} ends in {reason}, so it names a folder, and a card is a file."};
inline constexpr FailureText vgsIsAFolder{InvalidName, "{path} is a folder, and a card is a file."};
inline constexpr FailureText invalidName{InvalidName, "{path} is not a valid file name."};
inline constexpr FailureText inQuotes{InQuotes,
                                      "The {box} is in quotes, which are no part of a file's name: "
                                      "without them it is {part}."};
inline constexpr FailureText noSuchFile{NoSuchFile, "There is no file at {vgs}."};
inline constexpr FailureText alreadyExists{AlreadyExists, "Something already exists at {psemu}."};
inline constexpr FailureText sameEntry{
        SameEntry, "Both paths name the card itself: {vgs} and {psemu} are one file.{reason}"};
inline constexpr FailureText folderMissing{FolderMissing, "The folder for {psemu} does not exist."};
inline constexpr FailureText notAFolder{
        NotAFolder, "The card cannot be moved to {psemu}: {part} is a file, not a folder."};
inline constexpr FailureText nameNotStorable{
        NameNotStorable,
        "The card cannot be moved to {psemu}: this volume cannot "
        "store the name {name}, since it {reason}."};
inline constexpr FailureText nameTooLong{NameTooLong, "The name {path} is too long."};
inline constexpr FailureText folderIntoItself{
        FolderIntoItself,
        "{vgs} is a folder, and a folder cannot be moved into "
        "itself: {psemu} lies inside it."};
inline constexpr FailureText differentVolumes{
        DifferentVolumes,
        "{vgs} cannot be moved to {psemu}, because they are on different volumes."};
inline constexpr FailureText readOnlyVolume{
        ReadOnlyVolume, "{vgs} cannot be moved to {psemu}, because the volume is read-only."};
inline constexpr FailureText volumeFull{
        VolumeFull, "{vgs} cannot be moved to {psemu}, because the volume is full."};
inline constexpr FailureText nameInOtherCase{
        AlreadyExists,
        "The card cannot be moved to {psemu}: its folder holds {part}, a name that differs from "
        "it only in case, and this volume may take the two for one name without showing it (as "
        "a share of a server that ignores case does). Nothing was written, so that {part} is "
        "not emptied or replaced. The card was not touched."};
inline constexpr FailureText inUse{
        InUse, "{vgs} cannot be moved to {psemu}, because it is in use by another program."};
inline constexpr FailureText accessDenied{AccessDenied,
                                          "Access is denied: {vgs} cannot be moved to {psemu}."};
inline constexpr FailureText reservedName{
        ReservedName,
        "{path} is not a valid file name: Windows reserves the name "
        "{reason} for a device, with any extension."};
inline constexpr FailureText networkPathUnreachable{
        NetworkPathUnreachable,
        "The network path {part} cannot be reached: {vgs} cannot be moved to {psemu}."};
// For a front-end whose text for a path has no form in the system's (failureOfPathText).
inline constexpr FailureText unstorableCharacters{
        InvalidName,
        "{path} is not a valid file name: it has characters the file system cannot store."};
inline constexpr FailureText otherFailure{Other, "{vgs} could not be moved to {psemu}: {reason}."};
// The reason of sameEntry where the two names differ only in case.
inline constexpr std::string_view namesDifferOnlyInCase
        = " This volume takes names that differ only in case for one name, so it cannot "
          "change a name's case.";
} // namespace texts

// What a failure's text says beyond its paths: {part} and {reason}.
struct FailureDetails
{
    SystemPath part;
    std::string reason;
};

// Makes the failures of one conversion, with its two paths filled in.
class FailureMaker
{
public:
    FailureMaker(const CardPath &vgs, const CardPath &psemu) : m_vgs(vgs), m_psemu(psemu) { }

    ConversionError operator()(const FailureText &text, const CardPath &atFault,
                               const FailureDetails &details = {}) const;

    const CardPath &vgs() const { return m_vgs; }
    const CardPath &psemu() const { return m_psemu; }

private:
    const CardPath &m_vgs;
    const CardPath &m_psemu;
};

// The failure of `text` for a path that a front-end refuses before it has a SystemPath: {path}
// is `path`, UTF-8 as the user can read it, in quotes.
ConversionError failureOfPathText(const FailureText &text, std::string_view path);

// The sentences that tell, after a rename that had to be made in steps, which step failed and
// for what reason in the system's words, and what that left of the card.
std::string stepText(const RenameResult &result, const SystemPath &vgsPath,
                     const SystemPath &psemuPath);

// `failure` with the folder its relative paths were taken in, where the message shows them:
// "card.mcr" alone does not say where the card was to go.
ConversionError withRelativeFolder(const ConversionError &failure, const FailureMaker &failures,
                                   const SystemPath &relativeTo);

} // namespace tarvelo
