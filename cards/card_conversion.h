#pragma once

#include <QString>

#include <stdexcept>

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
    ConversionError(ConversionFailure failure, const QString &path, const QString &message);

    ConversionFailure failure() const { return m_failure; }
    // The path the failure concerns.
    const QString &path() const { return m_path; }
    // A sentence for the user, naming the path.
    QString message() const { return QString::fromUtf8(what()); }

private:
    ConversionFailure m_failure;
    QString m_path;
};

// Turns the VGS card file into the Psemu card file by renaming it. The paths are used exactly
// as given, relative ones against the current folder. The file's contents are never read or
// written, and nothing that already exists at the Psemu card path is ever replaced.
// Throws ConversionError on failure.
void ConvertCard(const QString &vgsPath, const QString &psemuPath);

} // namespace tarvelo
