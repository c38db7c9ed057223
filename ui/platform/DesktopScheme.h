// The desktop's preference for dark or light windows, watched by one object whoever tells it.
// This only tells; what the windows make of it is the look's (look/Scheme.h).
//
// Qt tells it from 6.5 on (QStyleHints::colorScheme) where its platform theme hears the desktop:
// Qt's GTK theme on Linux (it reads the freedesktop settings portal), Qt's Windows platform (the
// app mode). Where Qt tells nothing when the watcher starts (Qt 6.4; Qt 6.8's generic and GNOME
// themes, and qt6ct, leave it unknown) the program asks the desktop itself, through the variant
// the build chose, one file per source of the answer:
//
//     DesktopSchemePortal.cpp    Linux with Qt's D-Bus module: the settings portal
//     DesktopSchemeWindows.cpp   Windows with Qt 6.4: the app mode in the registry
//     DesktopSchemeQtOnly.cpp    elsewhere (Windows from Qt 6.5 on, Linux without D-Bus):
//                                nothing asked; Qt's answer alone, none on Qt 6.4
//
// QT_LOGGING_RULES='kvarilan.scheme=true' shows what it heard, and from whom.
#pragma once

#include <QObject>

namespace kvarilan::ui {

// The portal's org.freedesktop.appearance color-scheme values.
enum class DesktopScheme {
    NoPreference = 0,
    PreferDark = 1,
    PreferLight = 2,
};

class DesktopSchemeWatcher : public QObject {
    Q_OBJECT

  public:
    // Starts watching, for as long as it lives. Qt's preference and the registry's are at hand
    // at once; the portal is asked without waiting and answers through the event loop, as does
    // the wait for the portal's answer to Qt's theme (awaitingAnswer()).
    explicit DesktopSchemeWatcher(QObject* parent = nullptr);

    // What the desktop prefers, as last told: NoPreference until it has told anything, and where
    // it tells nothing (no portal, a failed call, Qt 6.4 built without D-Bus).
    DesktopScheme systemPreference() const { return preference_; }

    // Whether the first answer is still to come: false once it is in, or once none will come.
    bool awaitingAnswer() const { return awaiting_; }

  signals:
    // systemPreference() changed; a preference the desktop repeats is not told again (Windows
    // broadcasts each change to every top-level window, and desktops may write a setting again).
    void systemPreferenceChanged();

    // The first answer is in, or none will come; once, after its systemPreferenceChanged().
    void answered();

  private:
    // Defined by the variant: asks the desktop, telling hear() each answer and change, and
    // answer() once the first is in or none will come.
    void askDesktop();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Where Qt hears the desktop: follows Qt's answer, and calls awaitQtsAnswer().
    void followQt();
    // Defined by the variant: calls answer() once Qt's platform theme has had the desktop's
    // answer to what it asked while the application started, if it asked.
    void awaitQtsAnswer();
#endif
    void hear(DesktopScheme scheme, const char* from);
    void answer(const char* how);

    DesktopScheme preference_ = DesktopScheme::NoPreference;
    bool awaiting_ = true;
};

// The name the portal gives a preference ("prefer-dark"), for the log.
const char* SchemeName(DesktopScheme scheme);

}  // namespace kvarilan::ui
