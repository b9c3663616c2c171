// Built where the X11 libraries are missing: no X server is ever reachable, and the window
// asks nothing of one.
#include "app/linux/x11_display.h"
#include "app/linux/x11_window_state.h"

namespace tarvelo {

bool X11Display::open(const QByteArray &)
{
    return false;
}

void X11Display::close() { }

void hintCloseBoxOnly(QWidget &) { }

void hintDialogCloseBoxOnly(QWidget &) { }

} // namespace tarvelo
