// The start for a Qt build on a system that has none of its own (macOS or Windows, say): the
// GUI library chooses its platform and reports its problems itself, and the window needs no
// hints.
#include "app/platform_start.h"

#include <QApplication>

namespace tarvelo {

const CommandLinePlatform platformCommandLine{false, false, false};

struct PlatformStart::Checks
{
};

PlatformStart::PlatformStart() = default;

PlatformStart::~PlatformStart() = default;

QString PlatformStart::problem() const
{
    return {};
}

std::unique_ptr<QApplication> PlatformStart::startQt(int argc, char **argv)
{
    // Qt keeps references to these for the application's lifetime. Only the program's own
    // name is passed on: the command line has been read already.
    static int qtArgc = 1;
    static char fallbackName[] = "tarvelo"; // for a start with no arguments at all
    static char *qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    return std::make_unique<QApplication>(qtArgc, qtArgv);
}

void hintMessageWindow(QWidget &) { }

void PlatformStart::hintWindow(QWidget &) { }

} // namespace tarvelo
