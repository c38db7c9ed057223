/*
 * Takes the event filter, if one was installed, off the application before filter_ deletes it.
 */
#include "platform/InputDevices.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

namespace kvarilan::ui {

InputDeviceGuard::~InputDeviceGuard() {
    if (filter_)
        QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
}

}  // namespace kvarilan::ui
