/*
 * Finds a process's window among the children of the root window and reads single pixels from it
 * through Xlib. pixel() runs window() and then windowPixel(), so it searches afresh on each call,
 * while a caller that keeps the id from window() skips the search. A window can vanish between two
 * requests, so a failed request ends in nullopt.
 */
#include "screen_reader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "window_pid.h"

namespace kvarilan::ui::test {
namespace {

// A window that goes away between finding it and reading it fails the request, which then
// returns nothing to read: no reason to end the test, as Xlib's default handler would.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

using x11::WindowPid;

// One channel of a TrueColor pixel, scaled to 8 bits.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    // A zero mask has no set bit for the loop below to stop at.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    // The shifted mask is the channel's largest value, so full intensity gives 255 at other widths
    // too: mask 0xF800 has shift 11 and maximum 31, and a channel value of 16 becomes 16 * 255 /
    // 31 = 131.
    const unsigned long maximum = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / maximum);
}

}  // namespace

ScreenReader::ScreenReader(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    // Xlib keeps one error handler for the whole process, not one per display.
    XSetErrorHandler(IgnoreError);
}

ScreenReader::~ScreenReader() {
    if (display_)
        XCloseDisplay(display_);
}

std::optional<std::uint32_t> ScreenReader::pixel(long pid, int fromRight, int fromTop) {
    const std::optional<unsigned long> found = window(pid);
    if (!found)
        return std::nullopt;
    return windowPixel(*found, fromRight, fromTop);
}

std::optional<unsigned long> ScreenReader::window(long pid) {
    if (!display_)
        return std::nullopt;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, XDefaultRootWindow(display_), &root, &parent, &children, &count))
        return std::nullopt;
    Window found = None;
    long largest = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes) ||
            attributes.map_state != IsViewable || WindowPid(display_, children[i], pidAtom) != pid)
            continue;
        const long area = long(attributes.width) * attributes.height;
        // On equal areas the first window listed stays, the lower one, as XQueryTree lists
        // children from bottom to top.
        if (area > largest) {
            largest = area;
            found = children[i];
        }
    }
    if (children)
        XFree(children);
    if (found == None)
        return std::nullopt;
    return found;
}

std::optional<std::uint32_t> ScreenReader::windowPixel(unsigned long window, int fromRight,
                                                       int fromTop) {
    if (!display_)
        return std::nullopt;
    const Window found = window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, found, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    // In a window 200 wide, fromRight 0 reads column 199, and 200 gives -1, which is refused.
    const int x = attributes.width - 1 - fromRight;
    if (x < 0 || fromTop >= attributes.height)
        return std::nullopt;
    XImage* image = XGetImage(display_, found, x, fromTop, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const unsigned long value = XGetPixel(image, 0, 0);
    const std::uint32_t rgb = Channel(value, image->red_mask) << 16 |
                              Channel(value, image->green_mask) << 8 |
                              Channel(value, image->blue_mask);
    XDestroyImage(image);
    return rgb;
}

}  // namespace kvarilan::ui::test
