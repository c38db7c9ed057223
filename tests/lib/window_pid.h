// The process that owns an X window, as its _NET_WM_PID says: how the start-up probe and the
// window tests tell the program they started from the other windows on the screen.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace kvarilan::x11 {

// nullopt for a window without the property, or one gone before it was read.
inline std::optional<long> WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                          &format, &count, &after, &data);
    std::optional<long> pid;
    if (status == Success && data && format == 32 && count == 1)
        pid = *reinterpret_cast<long*>(data);  // Xlib hands 32-bit items over as longs
    if (data)
        XFree(data);
    return pid;
}

}  // namespace kvarilan::x11
