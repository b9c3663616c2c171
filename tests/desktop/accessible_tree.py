#!/usr/bin/env python3
"""Prints what a screen reader finds of one program over AT-SPI: each accessible object of the
application named ARGV[1] on the accessibility bus of the session bus in DBUS_SESSION_BUS_ADDRESS,
one line each, as "ROLE<TAB>ROLE NAME<TAB>NAME<TAB>DESCRIPTION" (ROLE is AT-SPI's number for
it), the children indented below their parent.
Exits with status 1 when no application of that name is there."""
import sys

from gi.repository import Gio, GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"


def main():
    wanted = sys.argv[1]
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    (address,) = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                   None, GLib.VariantType("(s)"), 0, 5000, None).unpack()
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def call(owner, path, method, interface=ACCESSIBLE, arguments=None):
        return bus.call_sync(owner, path, interface, method, arguments, None, 0, 5000,
                             None).unpack()

    def text(owner, path, name):
        (value,) = call(owner, path, "Get", "org.freedesktop.DBus.Properties",
                        GLib.Variant("(ss)", (ACCESSIBLE, name)))
        return value.replace("\t", " ").replace("\n", " ")

    def show(owner, path, depth):
        (role,) = call(owner, path, "GetRole")
        (role_name,) = call(owner, path, "GetRoleName")
        print("  " * depth + "\t".join((str(role), role_name, text(owner, path, "Name"),
                                        text(owner, path, "Description"))))
        (children,) = call(owner, path, "GetChildren")
        for child_owner, child_path in children:
            show(child_owner, child_path, depth + 1)

    (applications,) = call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                           "GetChildren")
    found = False
    for owner, path in applications:
        if text(owner, path, "Name") == wanted:
            show(owner, path, 0)
            found = True
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
