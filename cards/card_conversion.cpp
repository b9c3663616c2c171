#include "cards/card_conversion.h"

#include "cards/no_replace_rename.h"
#include "cards/utf8_path.h"

#include <cerrno>
#include <string_view>
#include <utility>

namespace tarvelo {

namespace fs = std::filesystem;

ConversionError::ConversionError(ConversionFailure failure, fs::path path,
                                 const std::string &message)
    : std::runtime_error(message), m_failure(failure), m_path(std::move(path))
{ }

namespace {

#ifdef _WIN32
constexpr std::string_view separators = "/\\";
#else
constexpr std::string_view separators = "/";
#endif

// The path as the user can read it: a NUL would end the message early, so it is spelt out.
std::string shown(const fs::path &path)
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

bool containsNul(const fs::path &path)
{
    return path.native().find(fs::path::value_type(0)) != fs::path::string_type::npos;
}

// The last name in the path as typed, empty when it ends in a separator.
std::string fileNameOf(const fs::path &path)
{
    const std::string text = utf8FromPath(path);
    const size_t separator = text.find_last_of(separators);
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

bool endsInSeparator(const fs::path &path)
{
    const std::string text = utf8FromPath(path);
    return !text.empty() && separators.find(text.back()) != std::string_view::npos;
}

// Fails unless the system can be given `path` exactly as typed. An empty path names nothing,
// and a NUL would end the name early (renaming some other, shorter path).
void requireValidName(const fs::path &path, const char *cardPath)
{
    if (path.empty())
        throw ConversionError(ConversionFailure::InvalidName, path,
                              std::string("The ") + cardPath
                                      + " is empty, and an empty path is not a valid file name.");
    if (containsNul(path))
        throw ConversionError(ConversionFailure::InvalidName, path,
                              shown(path)
                                      + " is not a valid file name: it contains a NUL character.");
}

// A cancelled file dialog leaves its pattern in the box: the card would get a name such as
// "*.mcr", which no dialog lists as anything but a pattern (and Windows refuses).
void requireNoWildcard(const fs::path &psemuPath)
{
    const std::string name = fileNameOf(psemuPath);
    const size_t wildcard = name.find_first_of("*?");
    if (wildcard != std::string::npos)
        throw ConversionError(ConversionFailure::InvalidName, psemuPath,
                              shown(psemuPath) + " is not a file name for a card: its name \""
                                      + name + "\" holds the wildcard \"" + name[wildcard]
                                      + "\", as a file dialog's pattern does.");
}

ConversionError namesAFolder(const fs::path &psemuPath)
{
    return {ConversionFailure::InvalidName, psemuPath,
            shown(psemuPath) + " ends in \"" + utf8FromPath(psemuPath).back()
                    + "\", so it names a folder, and a card can only be moved to a file name."};
}

ConversionError failureFor(int error, const fs::path &vgsPath, const fs::path &psemuPath)
{
    using enum ConversionFailure;
    // Each system says this in words of its own (EINVAL, ERROR_INVALID_PARAMETER), if at all.
    if (movesFolderIntoItself(vgsPath, psemuPath))
        return {FolderIntoItself, psemuPath,
                shown(vgsPath) + " is a folder, and a folder cannot be moved into itself: "
                        + shown(psemuPath) + " lies inside it."};
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        // Either the card is missing or the folder it is to go to: only a look tells which.
        if (lookUpEntry(vgsPath) != 0)
            return {NoSuchFile, vgsPath, "There is no file at " + shown(vgsPath) + "."};
        if (endsInSeparator(psemuPath))
            return namesAFolder(psemuPath);
        return {FolderMissing, psemuPath,
                "The folder for " + shown(psemuPath) + " does not exist."};
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
        return {AlreadyExists, psemuPath, "Something already exists at " + shown(psemuPath) + "."};
    case EXDEV:
        return {DifferentVolumes, psemuPath,
                shown(vgsPath) + " cannot be moved to " + shown(psemuPath)
                        + ", because they are on different volumes."};
    case EROFS:
        return {ReadOnlyVolume, vgsPath,
                shown(vgsPath) + " cannot be moved to " + shown(psemuPath)
                        + ", because the volume is read-only."};
    case EACCES:
    case EPERM:
        return {AccessDenied, vgsPath,
                "Access is denied: " + shown(vgsPath) + " cannot be moved to " + shown(psemuPath)
                        + "."};
    case ENAMETOOLONG: {
        const fs::path &path = lookUpEntry(vgsPath) == ENAMETOOLONG ? vgsPath : psemuPath;
        return {NameTooLong, path, "The name " + shown(path) + " is too long."};
    }
    case EINVAL: {
        // The system does not say which of the two names it refused: a look at the old one does.
        const int vgsLookUp = lookUpEntry(vgsPath);
        if (vgsLookUp == 0 && endsInSeparator(psemuPath))
            return namesAFolder(psemuPath);
        const fs::path &path = vgsLookUp == EINVAL ? vgsPath : psemuPath;
        return {InvalidName, path, shown(path) + " is not a valid file name."};
    }
    default:
        return {Other, vgsPath,
                shown(vgsPath) + " could not be moved to " + shown(psemuPath) + ": "
                        + systemErrorText(error) + "."};
    }
}

// The sentences that tell, after a rename that had to be made in steps, which step failed and
// for what reason in the system's words, and what that left of the card.
std::string stepText(const RenameResult &result, const fs::path &vgsPath, const fs::path &psemuPath)
{
    std::string step;
    bool touched = false; // whether the card had a second name before the step failed
    switch (result.step) {
    case FailedStep::Whole:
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
    case FailedStep::RenameOntoPlaceholder:
        step = "renaming it onto the empty placeholder made at " + shown(psemuPath);
        break;
    }
    std::string text = " This volume cannot rename without the risk of replacing, so the card was "
                       "being moved in steps, and "
            + step + " failed: " + systemErrorText(result.error) + ".";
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
    }
    return text;
}

} // namespace

void ConvertCard(const fs::path &vgsPath, const fs::path &psemuPath)
{
    requireValidName(vgsPath, "VGS card path");
    requireValidName(psemuPath, "Psemu card path");
    requireNoWildcard(psemuPath);
    const RenameResult result = renameWithoutReplacing(vgsPath, psemuPath);
    if (result.error == 0)
        return;
    const ConversionError failure = failureFor(result.error, vgsPath, psemuPath);
    if (result.step == FailedStep::Whole)
        throw failure;
    // A name left at the Psemu card path is what the user has to look at first.
    throw ConversionError(failure.failure(),
                          result.leftBehind == LeftBehind::Nothing ? failure.path() : psemuPath,
                          failure.what() + stepText(result, vgsPath, psemuPath));
}

} // namespace tarvelo
