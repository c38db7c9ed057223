// Windows' WM_SETTINGCHANGE broadcast, heard through one native-event filter: both the regional
// settings and the desktop scheme follow the system by it.
#pragma once

#include <qt_windows.h>

#include <functional>
#include <string_view>

class QObject;

namespace kvarilan::ui {

// What changed: the broadcast's wParam (an SPI_SET... action, or 0) and the area its lParam
// names ("intl", "ImmersiveColorSet"), empty where it names none.
using SettingChange = std::function<void(WPARAM action, std::wstring_view area)>;

// Calls `heard` for each WM_SETTINGCHANGE the application receives, for as long as the owner
// lives. Qt goes on with the message as before.
void HearSettingChange(QObject* owner, SettingChange heard);

}  // namespace kvarilan::ui
