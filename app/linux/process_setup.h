#pragma once

namespace tarvelo {

// Process set-up, before the GUI library starts: the program keeps no files and starts no
// services of its own.

// Points Qt's settings at a place where nothing can be read or stored: Qt's widget file dialog
// would otherwise keep its history, last folder and view in a settings file of the user's.
void keepNoSettings();

// Without a session bus, the D-Bus library would start one for the program (dbus-launch),
// which writes below ~/.dbus and outlives the program. With no bus address, none is used.
void keepFromStartingASessionBus();

} // namespace tarvelo
