#pragma once

class QWidget;

namespace tarvelo {

// Asks the window manager to give the window no task-bar entry. Must run before the window is
// first shown: the state of a mapped window can no longer be set this way. Does nothing on
// platforms other than X11.
void keepOutOfTaskbar(QWidget &window);

} // namespace tarvelo
