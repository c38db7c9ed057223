// The desktop's preference on Windows: the app mode chosen in Settings, Personalization, Colours
// (the registry's AppsUseLightTheme), unless a high-contrast theme is on, whose own colours the
// platform's palette already carries. Windows announces a change of either with a broadcast.
#include <qt_windows.h>

#include <QMetaObject>
#include <QObject>
#include <string_view>

#include "platform/DesktopScheme.h"
#include "platform/SettingChangeWindows.h"

namespace kvarilan::ui {
namespace {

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

void AskDesktopScheme(QObject* owner, SchemeHeard heard, SchemeAnswered answered) {
    // The registry answers at once: the windows are built in the right colours from the start.
    heard(WindowsScheme());
    answered();
    // "ImmersiveColorSet": the app mode changed; or high contrast switched on or off.
    HearSettingChange(owner, [owner, heard](WPARAM action, std::wstring_view area) {
        // Queued: Qt reads the app mode from this same message, after the filters, and its dark
        // window frames follow the palette only once it has.
        if (area == L"ImmersiveColorSet" || action == SPI_SETHIGHCONTRAST)
            QMetaObject::invokeMethod(
                owner, [heard] { heard(WindowsScheme()); }, Qt::QueuedConnection);
    });
}

// Qt's Windows platform reads the app mode at once.
void AwaitQtsDesktopScheme(QObject*, SchemeAnswered answered) {
    answered();
}

}  // namespace kvarilan::ui
