// Fonts and pictures the windows share, and setting one colour of a widget; the colours are in
// Colours.h.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QWidget>

namespace kvarilan::ui {

// The desktop's sans-serif font at a pixel size. Stretch below 100 condenses it, for texts
// whose boxes were drawn for a narrower face.
QFont PixelFont(int pixels, bool bold = false, int stretch = 100);

// Sets one palette role of a widget, leaving the rest inherited.
void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);

// Under a dark palette the pictures come with a pale halo that keeps their dark strokes apart
// from the background; light palettes show them plain, which is also far cheaper to draw.
bool PicturesWithHalo();

// The picture list: 13 pictures, numbered as the tabs and the toolbar use them.
QIcon Picture(int index);
// The window's icon.
QIcon WindowIcon();
inline constexpr int kExitPicture = 12;
inline constexpr int kPrefixesPicture = 11;

}  // namespace kvarilan::ui
