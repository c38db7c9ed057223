#!/usr/bin/python3
"""What a screen reader learns of a program's windows, through AT-SPI, from outside the program.

    atspi.py enable                      says on the session bus that a screen reader runs, as
                                         Orca does, so that programs starting after it offer
                                         their windows to assistive technology
    atspi.py wait-frame PID TITLE        waits until the program PID shows a window TITLE
    atspi.py view PID                    prints the program's windows: each object's role (as
                                         libatspi names it), name and actions, indented by depth
    atspi.py wait-text PID NAME TEXT     waits until the program's text field NAME holds TEXT
    atspi.py press PID ROLE NAME         does the first action of the program's object ROLE
                                         (push-button, menu-item: libatspi's own names) NAME,
                                         returning when the program answers
    atspi.py size PID TITLE              prints the width and height of its window TITLE

Every wait is bounded by KVARILAN_WINDOW_WAIT seconds (300 by default); a wait that runs out
says what it saw last and exits with 1.
"""
import os
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

WAIT = float(os.environ.get("KVARILAN_WINDOW_WAIT", "300"))


def enable():
    # The accessibility bus's own switch, which Qt reads at start and follows while it runs.
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue  # gone meanwhile
    return None


def children(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            yield child


def walk(accessible, depth=0):
    yield accessible, depth
    for child in children(accessible):
        yield from walk(child, depth + 1)


def showing(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def frame(pid, title):
    app = application(pid)
    if app is None:
        return None
    for window in children(app):
        if window.get_name() == title and showing(window):
            return window
    return None


def role(accessible):
    # The role's short name, which libatspi changed for one role (43, push-button, is button in
    # Debian 13's): the older name, so that the view reads the same on both releases.
    nick = accessible.get_role().value_nick
    return "push-button" if nick == "button" else nick


def find(pid, wanted, name):
    app = application(pid)
    if app is None:
        return None
    for accessible, _ in walk(app):
        if role(accessible) == wanted and accessible.get_name() == name:
            return accessible
    return None


def actions(accessible):
    if "Action" not in accessible.get_interfaces():
        return []
    # get_name, which replaces it, is hidden in Python by Accessible's own get_name.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        return [Atspi.Action.get_action_name(accessible, i)
                for i in range(Atspi.Action.get_n_actions(accessible))]


def text(accessible):
    if "Text" not in accessible.get_interfaces():
        return None
    return Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible))


def view(pid):
    app = application(pid)
    if app is None:
        sys.exit("atspi: the program %d offers no windows to assistive technology" % pid)
    lines = []
    for window in children(app):
        if not showing(window):
            continue
        for accessible, depth in walk(window):
            line = "  " * depth + "%s «%s»" % (role(accessible), accessible.get_name())
            names = actions(accessible)
            if names:
                line += " [%s]" % ", ".join(names)
            lines.append(line)
    print("\n".join(lines))


def wait(what, look):
    deadline = time.monotonic() + WAIT
    seen = None
    while time.monotonic() < deadline:
        try:
            found, seen = look()
        except GLib.Error as error:  # an object that went away between two calls
            found, seen = False, str(error)
        if found:
            return
        time.sleep(0.1)
    sys.exit("atspi: no %s after %g s; last seen: %s" % (what, WAIT, seen))


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "enable" and len(argv) == 2:
        enable()
    elif command == "wait-frame" and len(argv) == 4:
        pid, title = int(argv[2]), argv[3]
        wait("window «%s»" % title, lambda: (frame(pid, title) is not None,
                                              application(pid) is not None))
    elif command == "view" and len(argv) == 3:
        view(int(argv[2]))
    elif command == "wait-text" and len(argv) == 5:
        pid, name, wanted = int(argv[2]), argv[3], argv[4]

        def look():
            field = find(pid, "text", name)
            held = text(field) if field is not None else None
            return held == wanted, held
        wait("«%s» in the field «%s»" % (wanted, name), look)
    elif command == "press" and len(argv) == 5:
        pid, role, name = int(argv[2]), argv[3], argv[4]
        accessible = find(pid, role, name)
        if accessible is None or not actions(accessible):
            sys.exit("atspi: no %s «%s» to press" % (role, name))
        # Qt answers once the action's slot returns: a modal window's only when it closes.
        Atspi.Action.do_action(accessible, 0)
    elif command == "size" and len(argv) == 4:
        window = frame(int(argv[2]), argv[3])
        if window is None:
            sys.exit("atspi: no window «%s»" % argv[3])
        size = Atspi.Component.get_size(window)
        print(size.x, size.y)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
