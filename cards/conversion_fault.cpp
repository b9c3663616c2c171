#include "cards/conversion_fault.h"

#include "cards/no_replace_rename.h"
#include "cards/path_inspection.h"
#include "cards/utf8_path.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <optional>
#include <string_view>

namespace tarvelo {

namespace {

#ifdef _WIN32
// No Windows name can hold a quotation mark.
constexpr bool namesHoldQuotes = false;
#else
constexpr bool namesHoldQuotes = true;
#endif

// What FAT, exFAT and NTFS cannot store in a name, besides the separators and control
// characters; nor can they store a name that ends in a dot or a blank.
constexpr std::string_view unstorable = "\\:*?\"<>|";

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

// A share that cannot be reached, on the way to either path: the system's answer for it is
// seldom about the network (Wine says the path is not there).
std::optional<ConversionError> unreachableShare(const FailureMaker &failures)
{
    for (const CardPath *path : {&failures.vgs(), &failures.psemu()}) {
        const SystemPath share = unreachableShareOf(path->used());
        if (!share.empty())
            return failures(texts::networkPathUnreachable, *path, {share, {}});
    }
    return std::nullopt;
}

// A path in quotes, as a file manager's "copy as path" gives it, where the quotes cannot be
// part of a name or the path without them is there.
std::optional<ConversionError> quoted(const FailureMaker &failures, const CardPath &path,
                                      bool withoutThemFound)
{
    const SystemPath without = unquoted(path.given());
    if (without.empty() || (namesHoldQuotes && !withoutThemFound))
        return std::nullopt;
    return failures(texts::inQuotes, path, {without, {}});
}

// Whether the last name of `path` is longer than its volume can store. Asked only where no
// simpler reason is found: on Windows it is a question to the volume.
bool longerThanTheVolumeTakes(const CardPath &path)
{
    const size_t longest = longestNameIn(path.used(path.folder()));
    return longest > 0 && systemPathFromUtf8(fileNameOf(path.given())).native().size() > longest;
}

// Why the VGS card path was refused, if a look at it tells.
std::optional<ConversionError> vgsFault(const FailureMaker &failures, int error)
{
    const CardPath &vgs = failures.vgs();
    const std::error_code lookUpError = lookUpEntry(vgs.used());
    if (!lookUpError)
        return std::nullopt;
    const int lookUp = errnoOf(lookUpError);
    const SystemPath without = unquoted(vgs.given());
    if (auto inQuotes = quoted(failures, vgs, !without.empty() && !lookUpEntry(vgs.used(without))))
        return inQuotes;
    if (endsInSeparator(vgs.given()))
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
std::optional<ConversionError> psemuFault(const FailureMaker &failures, int error)
{
    const CardPath &psemu = failures.psemu();
    if (endsInSeparator(psemu.given()))
        return namesAFolder(failures, psemu);
    const SystemPath without = unquoted(psemu.given());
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
    const std::string name = fileNameOf(psemu.given());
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

// Why both paths name one entry, where the names are spelt differently.
std::string sameEntryReason(const FailureMaker &failures)
{
    const std::string vgsName = fileNameOf(failures.vgs().given());
    const std::string psemuName = fileNameOf(failures.psemu().given());
    const auto sameLetter = [](unsigned char a, unsigned char b) {
        return std::tolower(a) == std::tolower(b);
    };
    // Names that differ in more than case are one entry as a hard link's two names are.
    if (vgsName == psemuName
        || !std::equal(vgsName.begin(), vgsName.end(), psemuName.begin(), psemuName.end(),
                       sameLetter))
        return {};
    return std::string(texts::namesDifferOnlyInCase);
}

} // namespace

ConversionError namesAFolder(const FailureMaker &failures, const CardPath &path)
{
    const FailureText &text
            = &path == &failures.vgs() ? texts::vgsNamesAFolder : texts::psemuNamesAFolder;
    return failures(text, path, {{}, std::string("\"") + utf8FromPath(path.given()).back() + '"'});
}

SystemPath listedInOtherCase(const CardPath &path)
{
    const SystemPath listed = nameListedInOtherCase(path.used());
    return listed.empty() ? path.given() : path.given().parent_path() / listed;
}

ConversionError failureFor(const std::error_code &systemError, const FailureMaker &failures)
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

} // namespace tarvelo
