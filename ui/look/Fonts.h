// Every font the windows use, made here from the application's font: each window's at the size
// it was drawn for, and fitting a font to texts whose boxes were drawn for a narrower face.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <span>
#include <vector>

namespace kvarilan::ui {

class FitMemory;
struct TextEngine;

// The application's fonts, once it runs: the desktop's sans-serif, hinted to suit the engine,
// for Qt's popups (menus, tooltips, message boxes), and the main window's as the application's
// own, which Qt's line edits first lay out with.
void SetApplicationFont(const TextEngine& engine);

// Gives Qt's popups the desktop's font again: a new style resets the fonts Qt keeps per kind of
// widget. Nothing before SetApplicationFont().
void KeepPopupFonts();

// The desktop's sans-serif font at a pixel size. Stretch below 100 condenses it, for texts
// whose boxes were drawn for a narrower face.
QFont PixelFont(int pixels, bool bold = false, int stretch = 100);

// A text and the width it must fit in.
struct FitDemand {
    QString text;
    int width;
};

// The desktop's sans-serif font at `pixels`, condensed just enough (if at all) that every text
// fits its width; no narrower than 70% of its width.
QFont FittedFont(int pixels, bool bold, std::span<const FitDemand> demands);

// One font to fit, as FittedFont() fits it.
struct FitRequest {
    int pixels;
    bool bold;
    std::span<const FitDemand> demands;
};

// The fonts FittedFont() gives for each request, taken from what `memory` holds for the same
// requests, face and scale where it holds them, else measured and then remembered there.
// `recalled`, when given, tells which it was.
std::vector<QFont> FittedFonts(std::span<const FitRequest> requests, const FitMemory& memory,
                               bool* recalled = nullptr);

// What a remembered fit is filed under: the requests' sizes and texts, the scale (the device
// pixel ratio, the application's when not given), the application's font and Qt's version.
QByteArray FitKey(std::span<const FitRequest> requests, double scale = 0.0);

// The face a font is drawn from: a digest of its header table, which holds the font file's
// checksum and date, or of its names where it has no such table.
QByteArray FaceDigest(const QFont& font);

// Each window's fonts.
QFont MainWindowFont();      // TForm1's (its menu bar, toolbar and tabs), the application's
QFont PrefixesWindowFont();  // TForm2's
QFont AboutWindowFont();     // TForm3's description and button
QFont AboutTitleFont();      // TForm3's three titles
QFont AboutLinkFont();       // TForm3's two links
QFont FieldFont();           // the pages' value fields

// The pages' label and caption fonts, at the fields' size, condensed just enough (if at all)
// that every label and group box caption fits the boxes drawn for them. Measured on the first
// start, then remembered in `memory` (look/FitMemory.h); `recalled` tells which it was.
struct PageFonts {
    QFont label;
    QFont caption;
};
PageFonts FittedPageFonts(const FitMemory& memory, bool* recalled = nullptr);

}  // namespace kvarilan::ui
