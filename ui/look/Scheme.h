// What the windows show for the desktop's preference for dark or light windows: Fusion's dark
// palette (DarkFusionPalette, look/Colours.h) while it prefers dark, the style's own palette
// otherwise. Only while the application's palette is one of those two: a palette that a
// platform theme (qt6ct, KDE's, GTK's) or anyone else chose is the user's, and stays.
#pragma once

#include <QString>

namespace kvarilan::ui {

class Scheme {
  public:
    // Whether the palette is the scheme's to choose: the style's own, or the dark one.
    static bool ChoosesPalette();

    // Shows dark or light windows. Dark needs Fusion: a native style (Windows') draws its own
    // light controls whatever the palette says, so it gives way to Fusion while dark and comes
    // back after, with the popups' fonts kept.
    void show(bool dark);

  private:
    QString nativeStyle_;  // the style that gave way to Fusion, while dark
};

}  // namespace kvarilan::ui
