// Regional settings on Windows, read from the system each time: Qt 6.4 caches its locale data and
// no longer turns the WM_SETTINGCHANGE "intl" broadcast into a LocaleChange.
#include <qt_windows.h>

#include <QCoreApplication>
#include <QEvent>
#include <string_view>

#include "platform/Logging.h"
#include "platform/RegionalSettings.h"
#include "platform/SettingChangeWindows.h"

namespace kvarilan::ui {

QString UserDecimalSymbol() {
    // Region keeps the user's choice here, and rewrites it when the format changes. Read afresh
    // each time: GetLocaleInfoEx may keep what it read first for the life of the process (Wine
    // does), and misses the change the broadcast announces.
    wchar_t symbol[LOCALE_NAME_MAX_LENGTH] = {};
    DWORD bytes = sizeof(symbol);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", RRF_RT_REG_SZ,
                     nullptr, symbol, &bytes) == ERROR_SUCCESS) {
        qCDebug(lcRegional, "reading the user's choice in the registry (sDecimal)");
        return QString::fromWCharArray(symbol);
    }
    // No choice stored: the user locale's own symbol.
    qCDebug(lcRegional, "no choice in the registry: reading the user locale's own symbol");
    const int length =
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, LOCALE_NAME_MAX_LENGTH);
    if (length <= 1)
        return {};  // failed, or an empty symbol
    return QString::fromWCharArray(symbol, length - 1);
}

// The Region control panel broadcasts "intl" after changing any regional setting. Every top-level
// window gets the broadcast: one LocaleChange is posted per window, and reading the symbol again
// is cheap.
void FollowRegionalSettings(QCoreApplication* app) {
    HearSettingChange(app, [app](WPARAM, std::wstring_view area) {
        if (area == L"intl") {
            qCDebug(lcRegional, "heard the regional settings change");
            QCoreApplication::postEvent(app, new QEvent(QEvent::LocaleChange));
        }
    });
}

}  // namespace kvarilan::ui
