#pragma once

#include <QString>

namespace tarvelo {

// Why the program cannot reach a display, or an empty string when it can (or when the platform
// in use is not one this check knows). Runs before the GUI library starts, which would
// otherwise abort with a long diagnostic.
QString displayProblem();

} // namespace tarvelo
