// The desktop's preference on Windows: the app mode chosen in Settings, Personalization, Colours
// (the registry's AppsUseLightTheme), unless a high-contrast theme is on, whose own colours the
// platform's palette already carries. Windows announces a change of either with a broadcast.
#include <qt_windows.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMetaObject>
#include <cwchar>

#include "platform/DesktopScheme.h"

namespace kvarilan::ui {
namespace {

bool HighContrast() {
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

ColourScheme WindowsScheme() {
    if (HighContrast())
        return ColourScheme::NoPreference;
    DWORD light = 1;
    DWORD size = sizeof(light);
    if (RegGetValueW(
            HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
        return ColourScheme::NoPreference;  // older Windows: no app mode
    return light == 0 ? ColourScheme::PreferDark : ColourScheme::PreferLight;
}

// Hears "ImmersiveColorSet" (the app mode changed) and high contrast switched on or off.
class SchemeListener : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit SchemeListener(QObject* owner) : QObject(owner) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_SETTINGCHANGE)
            return false;
        const bool colours =
            (msg->lParam != 0 && std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam),
                                             L"ImmersiveColorSet") == 0) ||
            msg->wParam == SPI_SETHIGHCONTRAST;
        // Queued: Qt reads the app mode from this same message, after the filters, and its dark
        // window frames follow the palette only once it has.
        if (colours)
            QMetaObject::invokeMethod(
                this, [] { ApplyColourScheme(WindowsScheme()); }, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

void FollowDesktopColourScheme(QObject* owner) {
    // The registry answers at once: the windows are built in the right colours from the start.
    ApplyColourScheme(WindowsScheme());
    new SchemeListener(owner);
}

}  // namespace kvarilan::ui
