#pragma once

#include <QStringList>

namespace tarvelo {

// The names of the GUI library's platform plugins that are installed ("xcb", "wayland",
// "offscreen", ...), sorted, as QT_QPA_PLATFORM names them. Each plugin's names are read from
// its file; none is loaded.
QStringList installedPlatforms();

} // namespace tarvelo
