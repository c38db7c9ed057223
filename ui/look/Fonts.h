// Every font the windows use, made here from the application's font, each window's at the size
// it was drawn for. Fitting fonts to boxes drawn for a narrower face is FontFit.h's.
#pragma once

#include <QFont>

namespace kvarilan::ui {

// The application's fonts, once it runs: the desktop's sans-serif, for Qt's popups (menus,
// tooltips, message boxes), and the main window's as the application's own, which Qt's line
// edits first lay out with. `freeType` tells whether Qt's FreeType engine draws the text
// (platform/TextEngine.h), which the fonts' hinting suits.
void SetApplicationFont(bool freeType);

// Gives Qt's popups the desktop's font again: a new style resets the fonts Qt keeps per kind of
// widget. Nothing before SetApplicationFont().
void KeepPopupFonts();

// The desktop's sans-serif font at a pixel size. Stretch below 100 condenses it, for texts
// whose boxes were drawn for a narrower face.
QFont PixelFont(int pixels, bool bold = false, int stretch = 100);

// The size the pages were drawn for, in pixels: their labels, captions (bold) and fields.
inline constexpr int kPagePixels = 15;

// Each window's fonts.
QFont MainWindowFont();      // TForm1's (its menu bar, toolbar and tabs), the application's
QFont PrefixesWindowFont();  // TForm2's
QFont AboutWindowFont();     // TForm3's description and button
QFont AboutTitleFont();      // TForm3's three titles
QFont AboutLinkFont();       // TForm3's two links
QFont FieldFont();           // the pages' value fields

}  // namespace kvarilan::ui
