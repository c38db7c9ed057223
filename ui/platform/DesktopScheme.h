// The desktop's preference for dark or light windows, as the desktop states it: the freedesktop
// settings portal on Linux, the app mode on Windows, or Qt itself where it hears the desktop.
// This only tells; what the windows make of it is the look's (look/Scheme.h).
//
// Qt 6.5 and later report the preference (QStyleHints::colorScheme) where the platform theme hears
// the desktop: Qt's GTK theme on Linux (it reads the portal), Qt's Windows platform. Qt 6.8's
// generic and GNOME themes, and qt6ct, leave it unknown: there the program asks the portal itself,
// as it does on Qt 6.4.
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
using SchemeAnswered = std::function<void()>;

// Asks the desktop for its preference, and calls `heard` with the answer and then with each
// change, for as long as the owner lives; a preference the desktop repeats is told once. Where
// the answer takes time (the portal) it is asked without waiting, and `heard` comes from the
// event loop. Tells nothing where the program is built without D-Bus; a missing portal or a
// failed call tells nothing, silently. `answered`, where given, is called once the first answer
// has been told or none will come: at once where the answer is at hand.
void FollowDesktopScheme(QObject* owner, SchemeHeard heard, SchemeAnswered answered = {});

// Where the answer comes from, one variant per platform: what FollowDesktopScheme() tells,
// repeats and all, and `answered` (never empty) as there.
void AskDesktopScheme(QObject* owner, SchemeHeard heard, SchemeAnswered answered);

// Where Qt hears the desktop: calls `answered` once the desktop has answered what Qt's platform
// theme asked it while the application started, if it asked. Qt's GTK theme asks the portal
// without waiting and tells its answer later; the portal answers in turn, so the same question
// asked now is answered after Qt's, whose answer the program has then heard. At once where
// there is nothing to ask.
void AwaitQtsDesktopScheme(QObject* owner, SchemeAnswered answered);

}  // namespace kvarilan::ui
