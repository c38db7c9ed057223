#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QLibrary>
#include <cstdint>
#include <cstdlib>

#include "platform/InputDevices.h"

namespace kvarilan::ui {

namespace {

// libxcb's functions, from the libraries Qt's X11 plugin has loaded: linked by the program, they
// would be loaded at every start, on any platform, for a guard that only xcb needs.
struct Xcb {
    decltype(&xcb_get_extension_data) extensionData = nullptr;
    decltype(&xcb_input_xi_query_device) queryDevice = nullptr;
    decltype(&xcb_input_xi_query_device_reply) queryDeviceReply = nullptr;
    decltype(&xcb_input_xi_query_device_infos_iterator) deviceInfos = nullptr;
    xcb_extension_t* xinput = nullptr;

    bool resolve() {
        QLibrary core(QStringLiteral("xcb"), 1);
        QLibrary input(QStringLiteral("xcb-xinput"), 0);
        extensionData =
            reinterpret_cast<decltype(extensionData)>(core.resolve("xcb_get_extension_data"));
        queryDevice =
            reinterpret_cast<decltype(queryDevice)>(input.resolve("xcb_input_xi_query_device"));
        queryDeviceReply = reinterpret_cast<decltype(queryDeviceReply)>(
            input.resolve("xcb_input_xi_query_device_reply"));
        deviceInfos = reinterpret_cast<decltype(deviceInfos)>(
            input.resolve("xcb_input_xi_query_device_infos_iterator"));
        xinput = reinterpret_cast<xcb_extension_t*>(input.resolve("xcb_input_id"));
        return extensionData && queryDevice && queryDeviceReply && deviceInfos && xinput;
    }
};

class FloatingDeviceChanges final : public QAbstractNativeEventFilter {
  public:
    FloatingDeviceChanges(const Xcb& xcb, xcb_connection_t* connection, std::uint8_t opcode)
        : xcb_(xcb), connection_(connection), opcode_(opcode) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_ge_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC || event->extension != opcode_ ||
            event->event_type != XCB_INPUT_DEVICE_CHANGED)
            return false;
        const auto* changed = static_cast<const xcb_input_device_changed_event_t*>(message);
        return changed->reason == XCB_INPUT_CHANGE_REASON_DEVICE_CHANGE &&
               Floating(changed->sourceid);
    }

  private:
    // Asked now, as Qt asks right after: what it would find.
    bool Floating(xcb_input_device_id_t device) const {
        xcb_input_xi_query_device_reply_t* reply =
            xcb_.queryDeviceReply(connection_, xcb_.queryDevice(connection_, device), nullptr);
        if (!reply)
            return false;
        const bool floating = reply->num_infos > 0 && xcb_.deviceInfos(reply).data->type ==
                                                          XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE;
        std::free(reply);
        return floating;
    }

    Xcb xcb_;
    xcb_connection_t* connection_;
    std::uint8_t opcode_;
};

}  // namespace

InputDeviceGuard::InputDeviceGuard() {
    // Only the xcb plugin has the fault; no Qt 6 read so far is without it.
    if (QGuiApplication::platformName() != u"xcb")
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    Xcb xcb;
    if (!connection || !xcb.resolve())
        return;
    // Qt asked for the extension at start, so its answer is at hand.
    const xcb_query_extension_reply_t* xinput = xcb.extensionData(connection, xcb.xinput);
    if (!xinput || !xinput->present)
        return;
    filter_ = std::make_unique<FloatingDeviceChanges>(xcb, connection, xinput->major_opcode);
    QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

}  // namespace kvarilan::ui
