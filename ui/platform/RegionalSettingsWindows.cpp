// Regional settings on Windows, read from the system each time: Qt 6.4 caches its locale data and
// no longer turns the WM_SETTINGCHANGE "intl" broadcast into a LocaleChange.
#include <qt_windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <cwchar>

#include "platform/RegionalSettings.h"

namespace kvarilan::ui {
namespace {

// The Region control panel broadcasts "intl" after changing any regional setting.
// Owned by the application; the filter leaves the list when it is destroyed.
class RegionalSettingsListener : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit RegionalSettingsListener(QCoreApplication* app) : QObject(app), app_(app) {
        app->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        // Every top-level window gets the broadcast: one LocaleChange is posted per window, and
        // reading the symbol again is cheap.
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
            std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0)
            QCoreApplication::postEvent(app_, new QEvent(QEvent::LocaleChange));
        return false;  // Qt goes on with the message as before
    }

  private:
    QCoreApplication* app_;
};

}  // namespace

QString UserDecimalSymbol() {
    // Region keeps the user's choice here, and rewrites it when the format changes. Read afresh
    // each time: GetLocaleInfoEx may keep what it read first for the life of the process (Wine
    // does), and misses the change the broadcast announces.
    wchar_t symbol[LOCALE_NAME_MAX_LENGTH] = {};
    DWORD bytes = sizeof(symbol);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", RRF_RT_REG_SZ,
                     nullptr, symbol, &bytes) == ERROR_SUCCESS)
        return QString::fromWCharArray(symbol);
    // No choice stored: the user locale's own symbol.
    const int length =
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, LOCALE_NAME_MAX_LENGTH);
    if (length <= 1)
        return {};  // failed, or an empty symbol
    return QString::fromWCharArray(symbol, length - 1);
}

void HearRegionalSettings(QCoreApplication* app) {
    new RegionalSettingsListener(app);
}

}  // namespace kvarilan::ui
