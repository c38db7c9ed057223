// The pictures the windows share, by name; the fonts are in Fonts.h, the colours in Colours.h.
#pragma once

#include <QIcon>

namespace kvarilan::ui {

// The picture list, in its order (resources/icons/<number>-<name>.svg).
enum class Picture {
    SetSquare,      // Length tab
    Tractor,        // Power tab
    ScrewPress,     // Pressure tab
    FlyingCraft,    // in the list, shown nowhere, so not rendered
    StripedWedge,   // Speed tab
    XSquared,       // Area tab
    Flask,          // Volume tab
    Balance,        // Mass tab
    MushroomCloud,  // Energy tab
    Thermometer,    // Temperature tab
    AngleArc,       // Angle tab
    TenPowerX,      // Decimal prefixes, in the toolbar
    ExitDoor,       // Exit, in the toolbar
};

// Under a dark palette the pictures come with a pale halo that keeps their dark strokes apart
// from the background; light palettes show them plain, which is also far cheaper to draw.
bool PicturesWithHalo();

// A picture of the list, drawn at any size asked for.
QIcon Icon(Picture picture);
// The window's icon.
QIcon WindowIcon();

}  // namespace kvarilan::ui
