#include "cards/card_conversion.h"

#include "cards/no_replace_rename.h"
#include "cards/utf8_path.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace tarvelo {

namespace fs = std::filesystem;

ConversionError::ConversionError(ConversionFailure failure, fs::path path,
                                 const std::string &message)
    : std::runtime_error(message), m_failure(failure), m_path(std::move(path))
{ }

namespace {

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

ConversionError failureFor(int error, const fs::path &vgsPath, const fs::path &psemuPath)
{
    using enum ConversionFailure;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        // Either the card is missing or the folder it is to go to: only a look tells which.
        if (lookUpEntry(vgsPath) != 0)
            return {NoSuchFile, vgsPath, "There is no file at " + shown(vgsPath) + "."};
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
    case EACCES:
    case EPERM:
    case EROFS:
        return {AccessDenied, vgsPath,
                "Access is denied: " + shown(vgsPath) + " cannot be moved to " + shown(psemuPath)
                        + "."};
    case ENAMETOOLONG: {
        const fs::path &path = lookUpEntry(vgsPath) == ENAMETOOLONG ? vgsPath : psemuPath;
        return {NameTooLong, path, "The name " + shown(path) + " is too long."};
    }
    case EINVAL:
        return {InvalidName, psemuPath, shown(psemuPath) + " is not a valid file name."};
    default:
        return {Other, vgsPath,
                shown(vgsPath) + " could not be moved to " + shown(psemuPath) + ": "
                        + std::strerror(error) + "."};
    }
}

} // namespace

void ConvertCard(const fs::path &vgsPath, const fs::path &psemuPath)
{
    requireValidName(vgsPath, "VGS card path");
    requireValidName(psemuPath, "Psemu card path");
    if (const int error = renameWithoutReplacing(vgsPath, psemuPath))
        throw failureFor(error, vgsPath, psemuPath);
}

} // namespace tarvelo
