// The start for a Qt build on a system without a start of its own (macOS or the BSDs, say): the
// GUI library chooses its platform and reports its problems itself, and the window needs no
// hints. Windows has a front-end of its own (windows/) and never builds this one.
#include "app/platform_start.h"

#include "app/qt_start.h"

#include <QApplication>

namespace tarvelo {

const CommandLinePlatform platformCommandLine{false, false, false};

// The library finds its display itself: nothing is held.
struct PlatformStart::Display
{
};

PlatformStart::PlatformStart() = default;

PlatformStart::~PlatformStart() = default;

QString PlatformStart::displayProblem() const
{
    return {};
}

std::unique_ptr<QApplication> PlatformStart::startQt(int argc, char **argv)
{
    return newQtApplication(argc, argv, {});
}

void hintMessageWindow(QWidget &) { }

void PlatformStart::hintMainWindow(QWidget &) { }

} // namespace tarvelo
