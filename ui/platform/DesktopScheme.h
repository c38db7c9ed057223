// The desktop's preference for dark or light windows, which Qt 6.4 does not follow by itself.
// Desktops publish it through the freedesktop settings portal; where a platform theme (qt6ct,
// KDE) hands Qt a palette of its own, that palette is the user's choice and stays.
#pragma once

#include <QPalette>

class QObject;

namespace kvarilan::ui {

// The portal's org.freedesktop.appearance color-scheme values.
enum class DesktopScheme {
    NoPreference = 0,
    PreferDark = 1,
    PreferLight = 2,
};

// What the Fusion style shows when the desktop prefers dark windows.
QPalette DarkFusionPalette();

// Prefer-dark sets the dark Fusion palette, anything else returns to the style's own; only while
// the application's palette is one of those two, so that a palette someone else chose stays.
void ApplyDesktopScheme(DesktopScheme scheme);

// Asks the desktop for its preference without waiting for the answer, and follows its changes
// for as long as the owner lives. Does nothing when a platform theme chose the palette, and
// where the program is built without D-Bus. A missing portal or a failed call leaves the style's
// own palette, silently.
void FollowDesktopScheme(QObject* owner);

}  // namespace kvarilan::ui
