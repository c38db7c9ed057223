// Reads a program's window off an X screen, from outside the program, as another X client sees
// it. Meant for a bare Xvfb: with no window manager, top-level windows are children of the root.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct _XDisplay;  // Xlib's Display, whose header defines names that clash with Qt's

namespace kvarilan::ui::test {

class ScreenReader {
  public:
    // Connects to the display named, e.g. ":3"; isOpen() tells whether it could.
    explicit ScreenReader(const std::string& display);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool isOpen() const { return display_ != nullptr; }

    // The colour, as 0xRRGGBB, of one pixel of the largest shown top-level window whose
    // _NET_WM_PID is pid, `fromRight` pixels left of its right edge and `fromTop` below its top.
    // Nothing while the process shows no window, or while it cannot be read.
    std::optional<std::uint32_t> pixel(long pid, int fromRight, int fromTop);

    // The same in two steps, for reading one window as fast as the server answers: the window
    // pixel() reads, and a pixel of the window found. Nothing once the window is gone.
    std::optional<unsigned long> window(long pid);
    std::optional<std::uint32_t> windowPixel(unsigned long window, int fromRight, int fromTop);

  private:
    _XDisplay* display_;
};

}  // namespace kvarilan::ui::test
