#pragma once

#include "cards/failure_texts.h"

#include <system_error>

namespace tarvelo {

// Why the rename of a conversion failed, found by looks at its paths where the system's answer
// alone does not tell. `systemError` is an errno value where one says what the system did; the
// looks go by it, and the system's own words by the code itself.
ConversionError failureFor(const std::error_code &systemError, const FailureMaker &failures);

// The failure of a path that ends in a separator, and so names a folder.
ConversionError namesAFolder(const FailureMaker &failures, const CardPath &path);

// The name, as given with its folder, that the folder of `path` lists and that differs from
// its last name only in case; `path` itself where the folder lists none (any more).
SystemPath listedInOtherCase(const CardPath &path);

} // namespace tarvelo
