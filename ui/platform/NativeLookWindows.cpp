// Windows: the system's message font as Qt's Windows platform hands it, and its style but for
// one: on Windows 11 Qt picks its windows11 style, which draws a taller menu bar (the window
// grows past its design), the fields as rounded panels that no longer meet in a grid, and menus
// as rounded windows whose corners show black where nothing composes translucency. There the
// windows keep the Vista style of Windows 10.
#include <QApplication>
#include <QStyle>

#include "platform/NativeLook.h"

namespace kvarilan::ui {

NativeLook WindowsLook() {
    if (QApplication::style()->name().compare(u"windows11", Qt::CaseInsensitive) == 0)
        return {.style = QStringLiteral("windowsvista"), .sansSerif = {}};
    return {};
}

}  // namespace kvarilan::ui
