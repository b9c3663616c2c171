#include "app/qt_start.h"

#include "interface/program_name.h"

#include <QApplication>

#include <string>

namespace tarvelo {

std::unique_ptr<QApplication> newQtApplication(int argc, char **argv, const QByteArray &platform)
{
    // Qt keeps references to these for the application's lifetime.
    static QByteArray platformName = platform;
    static int qtArgc = platformName.isEmpty() ? 1 : 3;
    static std::string fallbackName(programName); // for a start with no arguments at all
    static char platformOption[] = "-platform";
    static char *qtArgv[]
            = {argc > 0 ? argv[0] : fallbackName.data(),
               platformName.isEmpty() ? nullptr : platformOption, platformName.data(), nullptr};
    return std::make_unique<QApplication>(qtArgc, qtArgv);
}

} // namespace tarvelo
