/*
 * Passes each WM_SETTINGCHANGE from the application's native events to a callback, through a
 * filter object that its owner deletes as a child. The application object must exist before
 * HearSettingChange is called, because the filter installs itself on it when constructed.
 */
#include "platform/SettingChangeWindows.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <utility>

namespace kvarilan::ui {
namespace {

// Owned by its owner; the filter leaves the application's list when it is destroyed.
class SettingChangeFilter : public QObject, public QAbstractNativeEventFilter {
  public:
    SettingChangeFilter(QObject* owner, SettingChange heard)
        : QObject(owner), heard_(std::move(heard)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        // Only under this event type is the message pointer cast to a MSG.
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_SETTINGCHANGE)
            return false;
        // A null lParam becomes an empty view.
        const auto* area = reinterpret_cast<const wchar_t*>(msg->lParam);
        heard_(msg->wParam, area ? std::wstring_view(area) : std::wstring_view());
        return false;
    }

  private:
    SettingChange heard_;
};

}  // namespace

void HearSettingChange(QObject* owner, SettingChange heard) {
    new SettingChangeFilter(owner, std::move(heard));
}

}  // namespace kvarilan::ui
