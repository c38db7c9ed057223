// Every colour the windows choose for themselves, worked out from the desktop's palette.
//
// Under a light palette (window lighter than its text) each coloured text keeps its own colour:
// maroon unit labels and About names, navy captions and About heading, pure red for a field that
// is not a number, blue links. Under a dark palette, and under a high-contrast one, each is
// moved along its own hue until it reads at 4.5 : 1 against the colour it is drawn on.
#pragma once

#include <QColor>
#include <QPalette>
#include <functional>

class QWidget;

namespace kvarilan::ui {

// WCAG 2: relative luminance, 0 (black) to 1 (white), and the contrast ratio of two colours,
// 1 to 21.
double RelativeLuminance(const QColor& color);
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast of text against its background that most readers find comfortable.
inline constexpr double kLegibleContrast = 4.5;

// The window is lighter than the window text.
bool IsLightPalette(const QPalette& palette);

// Window text at 20 : 1 or more against the window, in practice black on white or white on
// black: what high-contrast themes ask for.
bool IsHighContrast(const QPalette& palette);

// What coloured texts are drawn on.
enum class Ground {
    Page,         // a tab page, as the style fills it: unit labels and box captions
    Field,        // a value field's base
    AboutWindow,  // the About window around its panel
    AboutPanel,   // the About window's panel; the links fill their own box with it too
    Description,  // the About window's description: the menus' background
};

// The coloured texts.
enum class Ink {
    UnitLabel,     // maroon, on a page
    Caption,       // navy, the group boxes' captions on a page
    AboutName,     // maroon, "Программа " and the name with its version
    AboutHeading,  // navy, "Описание"
    NotANumber,    // pure red, a field whose text does not parse
    Link,          // blue, the About window's two links
};

inline constexpr Ink kInks[] = {Ink::UnitLabel,    Ink::Caption,    Ink::AboutName,
                                Ink::AboutHeading, Ink::NotANumber, Ink::Link};

QColor GroundColour(Ground ground, const QPalette& palette);
Ground GroundOf(Ink ink);

// The ink's own colour, as a light palette shows it.
QColor OwnColour(Ink ink);
// The colour to draw the ink in under this palette.
QColor InkColour(Ink ink, const QPalette& palette);

// Sets a palette role of the widget from a rule now and again whenever the application's
// palette changes, so that an open window follows the desktop from light to dark and back.
void Paint(QWidget* widget, QPalette::ColorRole role, std::function<QColor(const QPalette&)> rule);
void Paint(QWidget* widget, QPalette::ColorRole role, Ink ink);
void Paint(QWidget* widget, QPalette::ColorRole role, Ground ground);

}  // namespace kvarilan::ui
