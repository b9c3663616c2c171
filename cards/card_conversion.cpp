#include "cards/card_conversion.h"

#include "cards/card_selection.h"
#include "cards/no_replace_rename.h"
#include "cards/path_look.h"
#include "cards/utf8_path.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvelo {

ConversionError::ConversionError(ConversionFailure failure, const std::string &message)
    : std::runtime_error(message), m_failure(failure)
{ }

namespace {

#ifdef _WIN32
constexpr std::string_view separators = "/\\";
// No Windows name can hold a quotation mark.
constexpr bool namesHoldQuotes = false;
#else
constexpr std::string_view separators = "/";
constexpr bool namesHoldQuotes = true;
#endif

// What FAT, exFAT and NTFS cannot store in a name, besides the separators and control
// characters; nor can they store a name that ends in a dot or a blank.
constexpr std::string_view unstorable = "\\:*?\"<>|";

// The path as the user can read it: a NUL would end the message early, so it is spelt out.
std::string shown(const SystemPath &path)
{
    std::string text = "\"";
    for (const char c : utf8FromPath(path)) {
        if (c == '\0')
            text += "\\0";
        else
            text += c;
    }
    return text + '"';
}

// One failure and its text. In the text {vgs} and {psemu} stand for the two paths as given,
// {path} for the one at fault and {name} for its last name, each in quotes; {box} for the
// name of its box, {part} for a path that Details gives, and {reason} for Details' words.
struct FailureText
{
    ConversionFailure failure;
    std::string_view text;
};

// Every failure's text, for every front-end.
namespace texts {
using enum ConversionFailure;
constexpr FailureText emptyPath{InvalidName,
                                "The {box} is empty, and an empty path is not a valid file name."};
constexpr FailureText nulInPath{InvalidName,
                                "{path} is not a valid file name: it contains a NUL character."};
constexpr FailureText wildcard{InvalidName,
                               "{path} is not a file name for a card: its name {name} holds the "
                               "wildcard {reason}, as a file dialog's pattern does."};
constexpr FailureText psemuNamesAFolder{InvalidName,
                                        "{path} ends in {reason}, so it names a folder, and a "
                                        "card can only be moved to a file name."};
constexpr FailureText vgsNamesAFolder{
        InvalidName, "{path} ends in {reason}, so it names a folder, and a card is a file."};
constexpr FailureText vgsIsAFolder{InvalidName, "{path} is a folder, and a card is a file."};
constexpr FailureText invalidName{InvalidName, "{path} is not a valid file name."};
constexpr FailureText inQuotes{InQuotes,
                               "The {box} is in quotes, which are no part of a file's name: "
                               "without them it is {part}."};
constexpr FailureText noSuchFile{NoSuchFile, "There is no file at {vgs}."};
constexpr FailureText alreadyExists{AlreadyExists, "Something already exists at {psemu}."};
constexpr FailureText sameEntry{
        SameEntry, "Both paths name the card itself: {vgs} and {psemu} are one file.{reason}"};
constexpr FailureText folderMissing{FolderMissing, "The folder for {psemu} does not exist."};
constexpr FailureText notAFolder{
        NotAFolder, "The card cannot be moved to {psemu}: {part} is a file, not a folder."};
constexpr FailureText nameNotStorable{NameNotStorable,
                                      "The card cannot be moved to {psemu}: this volume cannot "
                                      "store the name {name}, since it {reason}."};
constexpr FailureText nameTooLong{NameTooLong, "The name {path} is too long."};
constexpr FailureText folderIntoItself{FolderIntoItself,
                                       "{vgs} is a folder, and a folder cannot be moved into "
                                       "itself: {psemu} lies inside it."};
constexpr FailureText differentVolumes{
        DifferentVolumes,
        "{vgs} cannot be moved to {psemu}, because they are on different volumes."};
constexpr FailureText readOnlyVolume{
        ReadOnlyVolume, "{vgs} cannot be moved to {psemu}, because the volume is read-only."};
constexpr FailureText volumeFull{VolumeFull,
                                 "{vgs} cannot be moved to {psemu}, because the volume is full."};
constexpr FailureText nameInOtherCase{
        AlreadyExists,
        "The card cannot be moved to {psemu}: its folder holds {part}, a name that differs from "
        "it only in case, and this volume may take the two for one name without showing it (as "
        "a share of a server that ignores case does). Nothing was written, so that {part} is "
        "not emptied or replaced. The card was not touched."};
constexpr FailureText inUse{
        InUse, "{vgs} cannot be moved to {psemu}, because it is in use by another program."};
constexpr FailureText accessDenied{AccessDenied,
                                   "Access is denied: {vgs} cannot be moved to {psemu}."};
constexpr FailureText reservedName{ReservedName,
                                   "{path} is not a valid file name: Windows reserves the name "
                                   "{reason} for a device, with any extension."};
constexpr FailureText networkPathUnreachable{
        NetworkPathUnreachable,
        "The network path {part} cannot be reached: {vgs} cannot be moved to {psemu}."};
constexpr FailureText otherFailure{Other, "{vgs} could not be moved to {psemu}: {reason}."};
} // namespace texts

struct Details
{
    SystemPath part;
    std::string reason;
};

bool containsNul(const SystemPath &path)
{
    return path.native().find(SystemPath::value_type(0)) != SystemPath::string_type::npos;
}

// The last name in the path as typed, empty when it ends in a separator.
std::string fileNameOf(const SystemPath &path)
{
    std::string text = utf8FromPath(path);
    const size_t separator = text.find_last_of(separators);
    if (separator != std::string::npos)
        return text.substr(separator + 1);
#ifdef _WIN32
    // "D:card.mcr" is "card.mcr" on drive D.
    if (text.size() >= 2 && text[1] == ':')
        return text.substr(2);
#endif
    return text;
}

bool endsInSeparator(const SystemPath &path)
{
    const std::string text = utf8FromPath(path);
    return !text.empty() && separators.find(text.back()) != std::string_view::npos;
}

// The path without the quotation marks around it, or empty when it has none.
SystemPath unquoted(const SystemPath &path)
{
    const std::string text = utf8FromPath(path);
    if (text.size() < 3 || text.front() != '"' || text.back() != '"')
        return {};
    return systemPathFromUtf8(text.substr(1, text.size() - 2));
}

// The words for what in `name` a FAT, exFAT or NTFS volume cannot store; empty if nothing.
std::string unstorableIn(const std::string &name)
{
    for (const char c : name) {
        if (c == '"')
            return "holds a quotation mark";
        if (unstorable.find(c) != std::string_view::npos)
            return std::string("holds \"") + c + '"';
        if (static_cast<unsigned char>(c) < 0x20)
            return "holds a control character";
    }
    if (!name.empty() && name.back() == '.')
        return "ends in \".\"";
    if (!name.empty() && name.back() == ' ')
        return "ends in a blank";
    return {};
}

// The words for the first character of `name` (UTF-8) outside ASCII; empty if there is none.
std::string outsideAsciiIn(const std::string &name)
{
    const auto first = std::find_if(name.begin(), name.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (first == name.end())
        return {};
    // The lead byte and the continuation bytes after it.
    const auto end = std::find_if(std::next(first), name.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return "holds \"" + std::string(first, end) + "\", a character outside ASCII";
}

// A card path as its box holds it, and as it goes to the system.
class CardPath
{
public:
    CardPath(SystemPath typed, const SystemPath &relativeTo, const char *box)
        : m_typed(std::move(typed)),
          m_used(relativeTo.empty() || m_typed.empty() ? m_typed : relativeTo / m_typed),
          m_relativeTo(relativeTo),
          m_box(box)
    { }

    const SystemPath &typed() const { return m_typed; }
    const SystemPath &used() const { return m_used; }
    const char *box() const { return m_box; }
    // `path`, a part of this one or another spelling of it, as it goes to the system.
    SystemPath used(const SystemPath &path) const
    {
        return m_relativeTo.empty() ? path : m_relativeTo / path;
    }
    // The folder that the last name is in, as typed.
    SystemPath folder() const { return folderOf(m_typed); }

private:
    SystemPath m_typed;
    SystemPath m_used;
    SystemPath m_relativeTo;
    const char *m_box;
};

// Makes the failures of one conversion, with its two paths filled in.
class Failures
{
public:
    Failures(const CardPath &vgs, const CardPath &psemu) : m_vgs(vgs), m_psemu(psemu) { }

    ConversionError operator()(const FailureText &text, const CardPath &atFault,
                               const Details &details = {}) const
    {
        const std::pair<std::string_view, std::string> fills[] = {
                {"{vgs}", shown(m_vgs.typed())},
                {"{psemu}", shown(m_psemu.typed())},
                {"{path}", shown(atFault.typed())},
                {"{name}", '"' + fileNameOf(atFault.typed()) + '"'},
                {"{box}", atFault.box()},
                {"{part}", shown(details.part)},
                {"{reason}", details.reason},
        };
        std::string message;
        for (size_t at = 0; at < text.text.size();) {
            const auto fill = std::find_if(std::begin(fills), std::end(fills), [&](const auto &f) {
                return text.text.substr(at).starts_with(f.first);
            });
            if (fill == std::end(fills)) {
                message += text.text[at++];
                continue;
            }
            message += fill->second;
            at += fill->first.size();
        }
        return {text.failure, message};
    }

    const CardPath &vgs() const { return m_vgs; }
    const CardPath &psemu() const { return m_psemu; }

private:
    const CardPath &m_vgs;
    const CardPath &m_psemu;
};

// Fails unless the system can be given `path` exactly as typed. An empty path names nothing,
// and a NUL would end the name early (renaming some other, shorter path).
void requireValidName(const Failures &failures, const CardPath &path)
{
    if (path.typed().empty())
        throw failures(texts::emptyPath, path);
    if (containsNul(path.typed()))
        throw failures(texts::nulInPath, path);
}

// A cancelled file dialog leaves its pattern in the box: the card would get a name such as
// "*.mcr", which no dialog lists as anything but a pattern (and Windows refuses).
void requireNoWildcard(const Failures &failures)
{
    const std::string name = fileNameOf(failures.psemu().typed());
    const size_t wildcard = firstWildcard(name);
    if (wildcard != std::string::npos)
        throw failures(texts::wildcard, failures.psemu(),
                       {{}, std::string("\"") + name[wildcard] + '"'});
}

// A name the system keeps for a device would name the device, not a file: the conversion would
// fail with a reason that fits the device ("already exists", "bad device type").
void requireNoReservedName(const Failures &failures, const CardPath &path)
{
    const std::string device = reservedDeviceNameOf(path.used());
    if (!device.empty())
        throw failures(texts::reservedName, path, {{}, '"' + device + '"'});
}

// A share that cannot be reached, on the way to either path: the system's answer for it is
// seldom about the network (Wine says the path is not there).
std::optional<ConversionError> unreachableShare(const Failures &failures)
{
    for (const CardPath *path : {&failures.vgs(), &failures.psemu()}) {
        const SystemPath share = unreachableShareOf(path->used());
        if (!share.empty())
            return failures(texts::networkPathUnreachable, *path, {share, {}});
    }
    return std::nullopt;
}

ConversionError namesAFolder(const Failures &failures, const CardPath &path)
{
    const FailureText &text
            = &path == &failures.vgs() ? texts::vgsNamesAFolder : texts::psemuNamesAFolder;
    return failures(text, path, {{}, std::string("\"") + utf8FromPath(path.typed()).back() + '"'});
}

// A folder at the VGS card path is no card: a rename would give it the card's name without a
// word, so it is refused before anything is asked of the system.
void requireNoFolderAtVgsPath(const Failures &failures)
{
    const CardPath &vgs = failures.vgs();
    if (entryKindAt(vgs.used()) != EntryKind::Folder)
        return;
    if (movesFolderIntoItself(vgs.used(), failures.psemu().used()))
        throw failures(texts::folderIntoItself, failures.psemu());
    if (endsInSeparator(vgs.typed()))
        throw namesAFolder(failures, vgs);
    throw failures(texts::vgsIsAFolder, vgs);
}

// A path in quotes, as a file manager's "copy as path" gives it, where the quotes cannot be
// part of a name or the path without them is there.
std::optional<ConversionError> quoted(const Failures &failures, const CardPath &path,
                                      bool withoutThemFound)
{
    const SystemPath without = unquoted(path.typed());
    if (without.empty() || (namesHoldQuotes && !withoutThemFound))
        return std::nullopt;
    return failures(texts::inQuotes, path, {without, {}});
}

// Whether the last name of `path` is longer than its volume can store. Asked only where no
// simpler reason is found: on Windows it is a question to the volume.
bool longerThanTheVolumeTakes(const CardPath &path)
{
    const size_t longest = longestNameIn(path.used(path.folder()));
    return longest > 0 && systemPathFromUtf8(fileNameOf(path.typed())).native().size() > longest;
}

// Why the VGS card path was refused, if a look at it tells.
std::optional<ConversionError> vgsFault(const Failures &failures, int error)
{
    const CardPath &vgs = failures.vgs();
    const std::error_code lookUpError = lookUpEntry(vgs.used());
    if (!lookUpError)
        return std::nullopt;
    const int lookUp = errnoOf(lookUpError);
    const SystemPath without = unquoted(vgs.typed());
    if (auto inQuotes = quoted(failures, vgs, !without.empty() && !lookUpEntry(vgs.used(without))))
        return inQuotes;
    if (endsInSeparator(vgs.typed()))
        return namesAFolder(failures, vgs);
    if (lookUp == EACCES || lookUp == EPERM)
        return failures(texts::accessDenied, vgs);
    if (lookUp == EINVAL)
        return failures(texts::invalidName, vgs);
    if (lookUp == ENAMETOOLONG || error == ENAMETOOLONG || longerThanTheVolumeTakes(vgs))
        return failures(texts::nameTooLong, vgs);
    return failures(texts::noSuchFile, vgs);
}

// Why the Psemu card path was refused, if a look at it tells: the VGS card is there.
std::optional<ConversionError> psemuFault(const Failures &failures, int error)
{
    const CardPath &psemu = failures.psemu();
    if (endsInSeparator(psemu.typed()))
        return namesAFolder(failures, psemu);
    const SystemPath without = unquoted(psemu.typed());
    if (auto inQuotes
        = quoted(failures, psemu,
                 !without.empty()
                         && entryKindAt(psemu.used(folderOf(without))) == EntryKind::Folder))
        return inQuotes;
    // Up from the folder the name is to go into, to the first entry that is there.
    const SystemPath folder = psemu.folder();
    for (SystemPath up = folder;; up = up.parent_path()) {
        const EntryKind kind = entryKindAt(psemu.used(up));
        if (kind == EntryKind::Unknown)
            return std::nullopt;
        if (kind == EntryKind::File)
            return failures(texts::notAFolder, psemu, {up, {}});
        if (kind == EntryKind::Folder && up == folder)
            break;
        if (kind == EntryKind::Folder || !up.has_relative_path() || up.parent_path().empty())
            return failures(texts::folderMissing, psemu);
    }
    // The folder is there: what is wrong is the name.
    const std::string name = fileNameOf(psemu.typed());
    const std::string unstorableWords = unstorableIn(name);
    // A denial where access is granted is the volume's refusal of the name (fusefat's EPERM).
    const bool denied = error == EACCES || error == EPERM;
    const bool deniedTheName = denied && mayChangeFolder(psemu.used(folder))
            && mayChangeFolder(failures.vgs().used(failures.vgs().folder()));
    if (!unstorableWords.empty() && (!denied || deniedTheName))
        return failures(texts::nameNotStorable, psemu, {{}, unstorableWords});
    // A volume whose names are ASCII only (fusefat's) refuses any other character so, or with
    // EIO on libfuse 3; where it stores them, a denial is never about them.
    const std::string outsideAscii = outsideAsciiIn(name);
    if (!outsideAscii.empty() && (deniedTheName || error == EIO))
        return failures(texts::nameNotStorable, psemu, {{}, outsideAscii});
    if (error == ENAMETOOLONG || longerThanTheVolumeTakes(psemu))
        return failures(texts::nameTooLong, psemu);
    return std::nullopt;
}

// The name, as typed with its folder, that the folder of `path` lists and that differs from
// its last name only in case; `path` itself where the folder lists none (any more).
SystemPath listedInOtherCase(const CardPath &path)
{
    const SystemPath listed = nameListedInOtherCase(path.used());
    return listed.empty() ? path.typed() : path.typed().parent_path() / listed;
}

// Why both paths name one entry, where the names are spelt differently.
std::string sameEntryReason(const Failures &failures)
{
    const std::string vgsName = fileNameOf(failures.vgs().typed());
    const std::string psemuName = fileNameOf(failures.psemu().typed());
    const auto sameLetter = [](unsigned char a, unsigned char b) {
        return std::tolower(a) == std::tolower(b);
    };
    // Names that differ in more than case are one entry as a hard link's two names are.
    if (vgsName == psemuName
        || !std::equal(vgsName.begin(), vgsName.end(), psemuName.begin(), psemuName.end(),
                       sameLetter))
        return {};
    return " This volume takes names that differ only in case for one name, so it cannot "
           "change a name's case.";
}

// `systemError` is an errno value where one says what the system did; the switch and the looks
// go by it, and the system's own words by the code itself.
ConversionError failureFor(const std::error_code &systemError, const Failures &failures)
{
    const int error = errnoOf(systemError);
    const CardPath &vgs = failures.vgs();
    const CardPath &psemu = failures.psemu();
    if (auto fault = unreachableShare(failures))
        return *fault;
    // Each system says this in words of its own (EINVAL, ERROR_INVALID_PARAMETER), if at all.
    if (movesFolderIntoItself(vgs.used(), psemu.used()))
        return failures(texts::folderIntoItself, psemu);
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
        if (nameTheSameEntry(vgs.used(), psemu.used()))
            return failures(texts::sameEntry, psemu, {{}, sameEntryReason(failures)});
        return failures(texts::alreadyExists, psemu);
    case EXDEV:
        return failures(texts::differentVolumes, psemu);
    case EROFS:
        return failures(texts::readOnlyVolume, vgs);
    case EBUSY:
        return failures(texts::inUse, vgs);
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return failures(texts::volumeFull, vgs);
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case ENAMETOOLONG:
    case EINVAL:
    case EIO:
        // The system seldom says which of the two paths it refused, or why: a look tells. A name
        // that the volume cannot store is refused with ENOENT by exfat-fuse, EPERM by fusefat
        // on libfuse 2 and EIO by fusefat on libfuse 3; a look that finds nothing leaves the
        // system's own words.
        if (auto fault = vgsFault(failures, error))
            return *fault;
        if (auto fault = psemuFault(failures, error))
            return *fault;
        if (error == EACCES || error == EPERM)
            return failures(texts::accessDenied, vgs);
        if (error == EINVAL)
            return failures(texts::invalidName, psemu);
        break;
    default:
        break;
    }
    return failures(texts::otherFailure, vgs, {{}, systemErrorText(systemError)});
}

// The sentences that tell, after a rename that had to be made in steps, which step failed and
// for what reason in the system's words, and what that left of the card.
std::string stepText(const RenameResult &result, const SystemPath &vgsPath,
                     const SystemPath &psemuPath)
{
    std::string step;
    bool touched = false; // whether the card had a second name before the step failed
    switch (result.step) {
    case FailedStep::Whole:
    case FailedStep::NameInOtherCase:
        return {};
    case FailedStep::SecondName:
        step = "giving the card the second name " + shown(psemuPath);
        break;
    case FailedStep::RemoveOldName:
        step = "removing its old name " + shown(vgsPath) + " after it had been given the new one";
        touched = true;
        break;
    case FailedStep::Placeholder:
        step = "creating an empty placeholder at " + shown(psemuPath);
        break;
    case FailedStep::CheckPlaceholder:
        step = "checking, before renaming it there, the empty placeholder made at "
                + shown(psemuPath);
        break;
    case FailedStep::RenameOntoPlaceholder:
        step = "renaming it onto the empty placeholder made at " + shown(psemuPath);
        break;
    case FailedStep::RenameAfterPlaceholder:
        step = "renaming it to " + shown(psemuPath)
                + ", after the volume had refused to rename it onto an empty placeholder there,";
        break;
    }
    // The system's own answer, which can differ from the error the step is told by.
    const std::error_code answered = result.answered.value_or(result.error);
    std::string text = " This volume cannot rename without the risk of replacing, so the card was "
                       "being moved in steps, and "
            + step
            + (answered ? " failed: " + systemErrorText(answered) + "."
                        : " was answered as done, but what the volume showed there afterwards "
                          "was not the card.");
    switch (result.leftBehind) {
    case LeftBehind::Nothing:
        return text
                + (touched ? " The card is still at " + shown(vgsPath) + ", as it was."
                           : " The card was not touched.");
    case LeftBehind::SecondName:
        return text + " The card is still at " + shown(vgsPath) + ", but the second name "
                + shown(psemuPath) + " that it was given on the way could not be removed again.";
    case LeftBehind::MaybeSecondName:
        return text + " The card is still at " + shown(vgsPath) + ". " + shown(psemuPath)
                + " may be a second name of it made on the way, or another program's file: "
                  "nothing the volume shows tells them apart, so it was left as it is.";
    case LeftBehind::EmptyFile:
        return text + " The card is still at " + shown(vgsPath) + ", but the empty file made at "
                + shown(psemuPath) + " on the way could not be removed again.";
    case LeftBehind::EmptyFolder:
        return text + " The card is still at " + shown(vgsPath) + ", but the empty folder made at "
                + shown(psemuPath) + " on the way could not be removed again.";
    case LeftBehind::MaybePlaceholder:
        if (result.step == FailedStep::CheckPlaceholder)
            return text + " The volume did not answer whether the empty placeholder made at "
                    + shown(psemuPath) + " on the way is still there, so it may be. The card is "
                    + "still at " + shown(vgsPath) + ": it was not renamed.";
        if (result.step == FailedStep::Placeholder)
            return text
                    + " The volume stopped answering, so it did not say whether an empty "
                      "placeholder was made at "
                    + shown(psemuPath) + ": one may be there. The card is still at "
                    + shown(vgsPath) + ".";
        return text + " The volume did not answer whether the empty placeholder made at "
                + shown(psemuPath) + " on the way is still there, so it may be. The card is at "
                + shown(vgsPath) + ", or at " + shown(psemuPath)
                + " if the volume made the rename before it stopped answering.";
    case LeftBehind::MovedMeanwhile:
        return text + " The card is at " + shown(psemuPath)
                + " now all the same: another conversion of it moved it there at the same time, "
                  "or this one did and the volume lost its reply.";
    }
    return text;
}

// Renames the card, once a look has found no folder at the VGS card path.
void renameCard(const Failures &failures)
{
    requireNoFolderAtVgsPath(failures);
    const RenameResult result
            = renameWithoutReplacing(failures.vgs().used(), failures.psemu().used());
    if (!result.error)
        return;
    if (result.step == FailedStep::NameInOtherCase)
        throw failures(texts::nameInOtherCase, failures.psemu(),
                       {listedInOtherCase(failures.psemu()), {}});
    const ConversionError failure = failureFor(result.error, failures);
    if (result.step == FailedStep::Whole)
        throw failure;
    throw ConversionError(
            failure.failure(),
            failure.what() + stepText(result, failures.vgs().typed(), failures.psemu().typed()));
}

// `failure` with the folder its relative paths were taken in, where the message shows them:
// "card.mcr" alone does not say where the card was to go.
ConversionError withRelativeFolder(const ConversionError &failure, const Failures &failures,
                                   const SystemPath &relativeTo)
{
    const std::string message = failure.what();
    std::vector<std::string> relative;
    for (const CardPath *path : {&failures.vgs(), &failures.psemu()}) {
        const std::string shownPath = shown(path->typed());
        if (isTakenInTheCurrentFolder(path->typed()) && message.find(shownPath) != std::string::npos
            && std::find(relative.begin(), relative.end(), shownPath) == relative.end())
            relative.push_back(shownPath);
    }
    const SystemPath folder = relativeTo.empty() ? currentFolder() : relativeTo;
    if (relative.empty() || folder.empty())
        return failure;
    const std::string paths = relative.size() == 1
            ? relative.front() + " is a relative path, taken"
            : relative.front() + " and " + relative.back() + " are relative paths, taken";
    return {failure.failure(), message + ' ' + paths + " in the folder " + shown(folder) + '.'};
}

} // namespace

void ConvertCard(const SystemPath &vgsPath, const SystemPath &psemuPath,
                 const SystemPath &relativeTo)
{
    const CardPath vgs(vgsPath, relativeTo, "VGS card path");
    const CardPath psemu(psemuPath, relativeTo, "Psemu card path");
    const Failures failures(vgs, psemu);
    requireValidName(failures, vgs);
    requireValidName(failures, psemu);
    requireNoWildcard(failures);
    requireNoReservedName(failures, vgs);
    requireNoReservedName(failures, psemu);
    try {
        renameCard(failures);
    } catch (const ConversionError &failure) {
        throw withRelativeFolder(failure, failures, relativeTo);
    }
}

} // namespace tarvelo
