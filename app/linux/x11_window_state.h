#pragma once

class QWidget;

namespace tarvelo {

// Asks the window manager for a title bar with a close box only, and no task-bar entry. Must
// run before the window is first shown: the type and state of a mapped window can no longer be
// set this way. Does nothing on platforms other than X11.
//
// What the window managers honour (measured on Xvfb, for a fixed-size window whose Motif hints
// offer neither minimise nor maximise):
// - openbox ignores the Motif hints for those two buttons, and the size hints, the utility and
//   dialog types and WM_TRANSIENT_FOR too; it leaves them out for the menu and toolbar types
//   only. mutter and metacity draw no frame at all around a toolbar.
// - KWin offers minimise for a utility window that is transient for its own group, as Qt makes
//   every tool window, and for a dialog; not for a utility or a menu window without a transient.
// - xfwm4, mutter and metacity offer neither for a utility or a menu window.
// So the window is a menu window, with the utility type for managers that do not know that,
// and is transient for nothing.
void hintCloseBoxOnly(QWidget &window);

// The same for a dialog, which stays transient for its window, with the dialog type beside.
void hintDialogCloseBoxOnly(QWidget &dialog);

} // namespace tarvelo
