#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

#include "platform/InputDevices.h"

namespace kvarilan::ui {

namespace {

class FloatingDeviceChanges final : public QAbstractNativeEventFilter {
  public:
    FloatingDeviceChanges(xcb_connection_t* connection, std::uint8_t xinput)
        : connection_(connection), xinput_(xinput) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_ge_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC || event->extension != xinput_ ||
            event->event_type != XCB_INPUT_DEVICE_CHANGED)
            return false;
        const auto* changed = static_cast<const xcb_input_device_changed_event_t*>(message);
        return changed->reason == XCB_INPUT_CHANGE_REASON_DEVICE_CHANGE &&
               Floating(changed->sourceid);
    }

  private:
    // Asked now, as Qt asks right after: what it would find.
    bool Floating(xcb_input_device_id_t device) const {
        xcb_input_xi_query_device_reply_t* reply = xcb_input_xi_query_device_reply(
            connection_, xcb_input_xi_query_device(connection_, device), nullptr);
        if (!reply)
            return false;
        const bool floating =
            reply->num_infos > 0 && xcb_input_xi_query_device_infos_iterator(reply).data->type ==
                                        XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE;
        std::free(reply);
        return floating;
    }

    xcb_connection_t* connection_;
    std::uint8_t xinput_;
};

}  // namespace

InputDeviceGuard::InputDeviceGuard() {
    // Only the xcb plugin has the fault; no Qt 6 read so far is without it.
    if (QGuiApplication::platformName() != u"xcb")
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Qt asked for the extension at start, so its answer is at hand.
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (!xinput || !xinput->present)
        return;
    filter_ = std::make_unique<FloatingDeviceChanges>(connection, xinput->major_opcode);
    QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

}  // namespace kvarilan::ui
