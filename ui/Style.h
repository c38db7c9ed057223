// Fonts, colours and pictures the windows share.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QWidget>

namespace kvarilan::ui {

inline const QColor kNavy(0, 0, 128);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kLinkBlue(0, 0, 255);

// The desktop's sans-serif font at a pixel size. Stretch below 100 condenses it, for texts
// whose boxes were drawn for a narrower face.
QFont PixelFont(int pixels, bool bold = false, int stretch = 100);

// Sets one palette role of a widget, leaving the rest inherited.
void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);

// The picture list: 13 pictures, numbered as the tabs and the toolbar use them.
QIcon Picture(int index);
inline constexpr int kExitPicture = 12;
inline constexpr int kPrefixesPicture = 11;

}  // namespace kvarilan::ui
