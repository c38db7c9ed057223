// Every colour the windows choose for themselves, worked out once per palette.
//
// Each coloured text (maroon unit labels and About names, navy captions and About heading, pure
// red for a field that is not a number, blue links) keeps its own colour where it reads at
// 4.5 : 1 against what it is drawn on, and elsewhere takes the tint of its own hue that does. The
// one exception is the style's own light palette, which keeps its pure red on the white field
// (4 : 1) as the program has always shown it. The unit labels also stay plainly apart from the
// red, so that a field that is not a number is the one red thing on a page.
#pragma once

#include <QColor>
#include <QPalette>
#include <array>

class QWidget;

namespace kvarilan::ui {

// WCAG 2: relative luminance, 0 (black) to 1 (white), and the contrast ratio of two colours,
// 1 to 21.
double RelativeLuminance(const QColor& color);
double ContrastRatio(const QColor& a, const QColor& b);

// CIELAB difference (ΔE 1976) of two sRGB colours: about 2 is just noticeable; maroon and pure
// red are 51 apart.
double ColourDifference(const QColor& a, const QColor& b);

// The least contrast of text against its background that most readers find comfortable.
inline constexpr double kLegibleContrast = 4.5;
// The least difference at which the unit labels cannot be taken for the red of an error.
inline constexpr double kDistinctFromError = 20.0;

// The window is lighter than the window text.
bool IsLightPalette(const QPalette& palette);

// The palette the application style brings, which is what the windows show when neither a
// platform theme, nor the desktop's dark preference, nor anything else chose one.
bool IsStylesOwnPalette(const QPalette& palette);

// What the Fusion style shows when the desktop prefers dark windows.
QPalette DarkFusionPalette();

// What coloured texts are drawn on.
enum class Ground {
    Page,         // a tab page, as the style fills it: unit labels and box captions
    Field,        // a value field's base
    AboutWindow,  // the About window around its panel
    AboutPanel,   // the About window's panel; the links fill their own box with it too
    Description,  // the About window's description: the window colour
};
inline constexpr int kGroundCount = 5;

// The coloured texts.
enum class Ink {
    UnitLabel,     // maroon, on a page
    Caption,       // navy, the group boxes' captions on a page
    AboutName,     // maroon, "Программа " and the name with its version
    AboutHeading,  // navy, "Описание"
    NotANumber,    // pure red, a field whose text does not parse
    Link,          // blue, the About window's two links
};
inline constexpr int kInkCount = 6;

// The ink's own colour, as the style's own light palette shows it, and what it is drawn on.
QColor OwnColour(Ink ink);
Ground GroundOf(Ink ink);

// A colour for each colour group of a palette, in QPalette's order: active, disabled,
// inactive. Schemes may draw an inactive window on other grounds, which then want other tints.
using GroupColours = std::array<QColor, QPalette::NColorGroups>;

// Sets one role of the widget in every colour group, leaving the other roles inherited; does
// nothing when the widget has them already, so that a palette-change handler ends there.
void SetColours(QWidget* widget, QPalette::ColorRole role, const GroupColours& colours);

// The colour of every ink and ground under one palette.
class InkTable {
  public:
    explicit InkTable(const QPalette& palette);

    // The table for the application's palette and style; worked out again only when either has
    // changed, so every window and every page built later share one.
    static const InkTable& Current();

    const GroupColours& colours(Ink ink) const { return inks_[static_cast<std::size_t>(ink)]; }
    const GroupColours& colours(Ground ground) const {
        return grounds_[static_cast<std::size_t>(ground)];
    }
    // In an active window.
    QColor operator[](Ink ink) const { return colours(ink)[QPalette::Active]; }
    QColor ground(Ground ground) const { return colours(ground)[QPalette::Active]; }

  private:
    std::array<GroupColours, kInkCount> inks_;
    std::array<GroupColours, kGroundCount> grounds_;
};

}  // namespace kvarilan::ui
