// Every font the windows use, made here from the application's font, each window's at the size
// it was drawn for. Fitting fonts to boxes drawn for a narrower face is FontFit.h's.
#pragma once

#include <QFont>

namespace kvarilan::ui {

// The face every font of the windows takes (platform/NativeLook.h), in place of the one a
// platform theme gives the application; empty keeps the application's. Before any font is made.
void SetWindowsFace(const QString& family);

// The application's fonts, once it runs: the desktop's, for Qt's tooltips and message boxes;
// the menu bar's, for every menu (the menu bar's own and the fields' context menus), so that a
// menu opens in the font of its title; and the main window's as the application's own, which
// Qt's line edits first lay out with. `freeType` tells whether Qt's FreeType engine draws the
// text (platform/TextEngine.h), which the fonts' hinting suits.
void SetApplicationFont(bool freeType);

// Where anyone else set the application's font, which also drops the fonts Qt keeps per kind of
// widget (qt6ct does once the event loop runs, KDE's theme when the user picks another font):
// takes it as the desktop's new font for the popups, and sets the application's own again. For
// each QEvent::ApplicationFontChange; nothing before SetApplicationFont().
void ApplicationFontChanged();

// Gives Qt's popups their fonts again: a new style resets the fonts Qt keeps per kind of widget,
// and a platform theme sets its own. Nothing before SetApplicationFont().
void KeepPopupFonts();

// The desktop's sans-serif font at a pixel size, every property set, so that nothing of the
// fonts a platform theme gives kinds of widgets shows through. Stretch below 100 condenses it,
// for texts whose boxes were drawn for a narrower face.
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
