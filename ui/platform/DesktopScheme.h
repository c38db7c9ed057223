// The desktop's preference for dark or light windows, as the desktop states it: the freedesktop
// settings portal on Linux, the app mode on Windows. This only tells; what the windows make of it
// is the look's (look/Scheme.h).
//
// Qt 6.5 and later report a preference of their own (QStyleHints::colorScheme), but on Linux only
// where the platform theme hears the desktop, and the one that does (GTK's) hands Qt its own
// palette as well, which the look leaves alone; the generic and GNOME themes, and qt6ct, leave it
// unknown. So the portal is asked on every Qt, and Qt's answer adds nothing.
#pragma once

#include <functional>

class QObject;

namespace kvarilan::ui {

// The portal's org.freedesktop.appearance color-scheme values.
enum class DesktopScheme {
    NoPreference = 0,
    PreferDark = 1,
    PreferLight = 2,
};

using SchemeHeard = std::function<void(DesktopScheme)>;

// Asks the desktop for its preference, and calls `heard` with the answer and then with each
// change, for as long as the owner lives; a preference the desktop repeats is told once. Where
// the answer takes time (the portal) it is asked without waiting, and `heard` comes from the
// event loop. Tells nothing where the program is built without D-Bus; a missing portal or a
// failed call tells nothing, silently.
void FollowDesktopScheme(QObject* owner, SchemeHeard heard);

// Where the answer comes from, one variant per platform: what FollowDesktopScheme() tells,
// repeats and all.
void AskDesktopScheme(QObject* owner, SchemeHeard heard);

}  // namespace kvarilan::ui
