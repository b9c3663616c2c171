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
    InvalidName,
    Other,
};

// A failed conversion. Both paths are exactly as they were before the attempt.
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
// as given, relative ones against the current folder. The file's contents are never read or
// written, and nothing that already exists at the Psemu card path is ever replaced.
// Throws ConversionError on failure.
void ConvertCard(const std::filesystem::path &vgsPath, const std::filesystem::path &psemuPath);

} // namespace tarvelo
