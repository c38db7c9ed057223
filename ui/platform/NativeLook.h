// What of the windows' look, beside the palette, the platform's own: on Windows the system's
// style and UI face, which the windows were drawn for; on Linux nothing. There a platform theme
// (Qt's GTK theme on GNOME and Xfce, KDE's, qt6ct) hands a style, fonts and metrics of its own,
// which would move and resize what the windows' design fixes: the windows keep Fusion and
// fontconfig's sans-serif, the face the desktop's fonts are configured by, whatever the theme
// says. The palette stays the theme's either way (look/Scheme.h).
#pragma once

#include <QString>

namespace kvarilan::ui {

struct NativeLook {
    QString style;      // the style the windows are drawn in; empty: Qt's choice stands
    QString sansSerif;  // the face of every font the windows name; empty: the application's
};

NativeLook WindowsLook();

}  // namespace kvarilan::ui
