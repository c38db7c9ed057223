// Every font the windows use, made here from the application's font: each window's at the size
// it was drawn for, and fitting a font to texts whose boxes were drawn for a narrower face.
#pragma once

#include <QFont>
#include <QString>
#include <span>

namespace kvarilan::ui {

struct TextEngine;

// The application's font, once it runs: the desktop's sans-serif, hinted to suit the engine.
void SetApplicationFont(const TextEngine& engine);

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

// Each window's fonts.
QFont MainWindowFont();      // TForm1's, which its menus, toolbar and tab captions take
QFont PrefixesWindowFont();  // TForm2's
QFont AboutWindowFont();     // TForm3's description and button
QFont AboutTitleFont();      // TForm3's three titles
QFont AboutLinkFont();       // TForm3's two links
QFont FieldFont();           // the pages' value fields

// The pages' label and caption fonts, at the fields' size, condensed just enough (if at all)
// that every label and group box caption fits the boxes drawn for them.
struct PageFonts {
    QFont label;
    QFont caption;
};
PageFonts FittedPageFonts();

}  // namespace kvarilan::ui
