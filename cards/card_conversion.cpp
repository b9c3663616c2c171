#include "cards/card_conversion.h"

#include "cards/card_path.h"
#include "cards/card_selection.h"
#include "cards/conversion_fault.h"
#include "cards/failure_texts.h"
#include "cards/no_replace_rename.h"
#include "cards/path_inspection.h"

#include <string>

namespace tarvelo {

ConversionError::ConversionError(ConversionFailure failure, const std::string &message)
    : std::runtime_error(message), m_failure(failure)
{ }

namespace {

bool containsNul(const SystemPath &path)
{
    return path.native().find(SystemPath::value_type(0)) != SystemPath::string_type::npos;
}

// Fails unless the system can take `path` exactly as given. An empty path names nothing,
// and a NUL would end the name early (renaming some other, shorter path).
void requireValidName(const FailureMaker &failures, const CardPath &path)
{
    if (path.given().empty())
        throw failures(texts::emptyPath, path);
    if (containsNul(path.given()))
        throw failures(texts::nulInPath, path);
}

// A cancelled file dialog leaves its pattern in the box: the card would get a name such as
// "*.mcr", which no dialog lists as anything but a pattern (and Windows refuses).
void requireNoWildcard(const FailureMaker &failures)
{
    const std::string name = fileNameOf(failures.psemu().given());
    const size_t wildcard = firstWildcard(name);
    if (wildcard != std::string::npos)
        throw failures(texts::wildcard, failures.psemu(),
                       {{}, std::string("\"") + name[wildcard] + '"'});
}

// A name the system keeps for a device would name the device, not a file: the conversion would
// fail with a reason that fits the device ("already exists", "bad device type").
void requireNoReservedName(const FailureMaker &failures, const CardPath &path)
{
    const std::string device = reservedDeviceNameOf(path.used());
    if (!device.empty())
        throw failures(texts::reservedName, path, {{}, '"' + device + '"'});
}

// A folder at the VGS card path is no card: a rename would give it the card's name without a
// word, so it is refused before anything is asked of the system.
void requireNoFolderAtVgsPath(const FailureMaker &failures)
{
    const CardPath &vgs = failures.vgs();
    if (entryKindAt(vgs.used()) != EntryKind::Folder)
        return;
    if (movesFolderIntoItself(vgs.used(), failures.psemu().used()))
        throw failures(texts::folderIntoItself, failures.psemu());
    if (endsInSeparator(vgs.given()))
        throw namesAFolder(failures, vgs);
    throw failures(texts::vgsIsAFolder, vgs);
}

// Renames the card, once a look has found no folder at the VGS card path.
void renameCard(const FailureMaker &failures)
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
            failure.what() + stepText(result, failures.vgs().given(), failures.psemu().given()));
}

} // namespace

void ConvertCard(const SystemPath &vgsPath, const SystemPath &psemuPath,
                 const SystemPath &relativeTo)
{
    const CardPath vgs(vgsPath, relativeTo, "VGS card path");
    const CardPath psemu(psemuPath, relativeTo, "Psemu card path");
    const FailureMaker failures(vgs, psemu);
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
