#include "app/linux/process_setup.h"

#include <QSettings>

namespace tarvelo {

void keepNoSettings()
{
    // No settings file can exist below /dev/null, and none can be created there: reading finds
    // nothing and saving fails without writing anything.
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
        QSettings::setPath(format, QSettings::SystemScope, nowhere);
    }
}

void keepFromStartingASessionBus()
{
    // "disabled:" is an address the library knows and never connects to.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace tarvelo
