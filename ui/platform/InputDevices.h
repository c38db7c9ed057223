// Input devices that come and go while the program runs. Qt's X11 platform plugin (xcb), every
// Qt 6 read so far (6.4.2, 6.8.2, 6.11.2), crashes when XInput tells it of a changed device that
// has meanwhile been set floating, attached to no master: under Xwayland from Debian 13 on, when
// a pointer appears (the only mouse plugged in) and goes again before the program has read the
// news, as when it was busy. Qt looks for the device's master, finds none and uses it anyway.
#pragma once

#include <memory>

class QAbstractNativeEventFilter;

namespace kvarilan::ui {

// On Qt's xcb platform, holds back from Qt the XInput "device changed" events of devices that
// are floating when they are read, which Qt would set up without a master; Qt's own device list
// leaves floating devices out anyway. Elsewhere, and on Windows, nothing. Needs the application
// object, and must be over before it goes.
class InputDeviceGuard {
  public:
    InputDeviceGuard();
    ~InputDeviceGuard();
    InputDeviceGuard(const InputDeviceGuard&) = delete;
    InputDeviceGuard& operator=(const InputDeviceGuard&) = delete;

  private:
    std::unique_ptr<QAbstractNativeEventFilter> filter_;
};

}  // namespace kvarilan::ui
