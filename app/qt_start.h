#pragma once

#include <QByteArray>

#include <memory>

class QApplication;

namespace tarvelo {

// Starts the GUI library with the program's own name from main's `argc` and `argv`, and with
// `-platform platform` when `platform` is not empty. Nothing else of the command line is passed
// on: the program has read it already, and Qt is to read none of it. Runs once in a process.
std::unique_ptr<QApplication> newQtApplication(int argc, char **argv, const QByteArray &platform);

} // namespace tarvelo
