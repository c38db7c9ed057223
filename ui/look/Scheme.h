// What the windows show for the desktop's preference for dark or light windows: Fusion's dark
// palette (DarkFusionPalette, look/Colours.h) while it prefers dark, the style's own palette
// otherwise. Only while the application's palette is one of those two: a palette that a
// platform theme (qt6ct, KDE's) or anyone else chose is the user's, and stays. The one exception
// is a theme that says the desktop prefers dark and hands a light palette all the same: Qt's GTK
// theme (Qt 6.5 on) mirrors GTK 3's theme, light under Adwaita whatever the preference, and the
// windows are dark there as they are under Qt 6.4, whose GTK theme hands Fusion's own.
#pragma once

#include <QString>

namespace kvarilan::ui {

class Scheme {
  public:
    // Whether the palette is the scheme's to choose: the style's own, the dark one, or a light
    // one while Qt's platform theme says the desktop prefers dark.
    static bool ChoosesPalette();

    // Whether it may be, now or later: it is, or Qt's platform theme hears the desktop's
    // preference (Qt 6.5 on) and may yet say dark over a light palette.
    static bool MayChoosePalette();

    // What the windows show after show().
    enum class Shown {
        Dark,   // Fusion's dark palette
        Given,  // the palette the style and the platform give
        Kept,   // a palette that is not the scheme's to choose, as it was
    };

    // Shows dark or light windows. Dark needs Fusion: a native style (Windows') draws its own
    // light controls whatever the palette says, so it gives way to Fusion while dark and comes
    // back after, with the popups' fonts kept.
    Shown show(bool dark);

  private:
    QString nativeStyle_;  // the style that gave way to Fusion, while dark
};

}  // namespace kvarilan::ui
