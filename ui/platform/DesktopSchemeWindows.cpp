// The desktop's preference on Windows where Qt does not tell it (Qt 6.4): the app mode chosen in
// Settings, Personalization, Colours (the registry's AppsUseLightTheme), unless a high-contrast
// theme is on, whose own colours the platform's palette already carries. Windows announces a
// change of either with a broadcast. From Qt 6.5 on Qt's Windows platform tells the app mode
// itself, and the build takes DesktopSchemeQtOnly.cpp instead.
#include <qt_windows.h>

#include <QMetaObject>
#include <QObject>
#include <string_view>

#include "platform/DesktopScheme.h"
#include "platform/SettingChangeWindows.h"

static_assert(QT_VERSION < QT_VERSION_CHECK(6, 5, 0),
              "Qt tells the app mode from 6.5 on: build DesktopSchemeQtOnly.cpp");

namespace kvarilan::ui {
namespace {

constexpr const char* kRegistry = "the registry";

bool HighContrast() {
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

DesktopScheme WindowsScheme() {
    if (HighContrast())
        return DesktopScheme::NoPreference;
    DWORD light = 1;
    DWORD size = sizeof(light);
    if (RegGetValueW(
            HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
        return DesktopScheme::NoPreference;  // older Windows: no app mode
    return light == 0 ? DesktopScheme::PreferDark : DesktopScheme::PreferLight;
}

}  // namespace

void DesktopSchemeWatcher::askDesktop() {
    // The registry answers at once: the windows are built in the right colours from the start.
    hear(WindowsScheme(), kRegistry);
    answer("from the registry, at once");
    // "ImmersiveColorSet": the app mode changed; or high contrast switched on or off.
    HearSettingChange(this, [this](WPARAM action, std::wstring_view area) {
        // Queued: Qt reads the app mode from this same message, after the filters, and its dark
        // window frames follow the palette only once it has.
        if (area == L"ImmersiveColorSet" || action == SPI_SETHIGHCONTRAST)
            QMetaObject::invokeMethod(
                this, [this] { hear(WindowsScheme(), kRegistry); }, Qt::QueuedConnection);
    });
}

}  // namespace kvarilan::ui
