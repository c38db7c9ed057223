#include <QAbstractNativeEventFilter>

#include "platform/InputDevices.h"

namespace kvarilan::ui {

// Windows' input devices reach Qt through no such path.
InputDeviceGuard::InputDeviceGuard() = default;

}  // namespace kvarilan::ui
