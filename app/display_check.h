#pragma once

#include <QString>

struct xcb_connection_t;

namespace tarvelo {

// Finds out, before the GUI library starts, whether the program can reach a display: the
// library would otherwise abort with a long diagnostic.
//
// The check's connection stays open until release(). An X server with no other client resets
// itself the moment its last client leaves, and refuses connections while it does; holding
// the connection until the GUI library has connected keeps that from happening in between.
class DisplayCheck
{
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    // Why the display cannot be reached, or an empty string when it can (or when the platform
    // in use is not one this check knows).
    const QString &problem() const { return m_problem; }

    void release();

private:
    xcb_connection_t *m_connection = nullptr;
    QString m_problem;
};

} // namespace tarvelo
