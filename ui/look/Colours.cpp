#include "look/Colours.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QWidget>
#include <cmath>
#include <optional>

namespace kvarilan::ui {
namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double LuminanceContrast(double la, double lb) {
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Styles fill the page area of a tab control in their own way (Fusion lightens the button
// colour), so ask the style to paint a small one and read back its middle.
QColor PaintedPageColour(const QPalette& palette) {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Window));  // what shows where a style paints nothing
    QPainter painter(&image);
    QStyleOptionTabWidgetFrame option;
    option.rect = image.rect();
    option.palette = palette;
    option.state = QStyle::State_Enabled;
    QApplication::style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
    painter.end();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Steps from the own colour along its hue, lighter or darker (whichever leads away from the
// ground), to the first colour that passes; where none does, the last step, as far from the
// ground as the hue goes. Stepping away from the ground only ever adds contrast.
template <class Passes>
QColor Walk(const QColor& own, double groundLuminance, Passes passes) {
    if (passes(own))
        return own;
    const bool lighter =
        LuminanceContrast(1.0, groundLuminance) >= LuminanceContrast(0.0, groundLuminance);
    const int step = lighter ? 1 : -1;
    const QColor hsl = own.toHsl();
    QColor tint = own;
    for (int lightness = hsl.lightness() + step; lightness >= 0 && lightness <= 255;
         lightness += step) {
        tint = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (passes(tint))
            break;
    }
    return tint;
}

// Passes colours that read at 4.5 : 1 on the ground. The ground's luminance is worked out once:
// a walk may take a hundred steps.
auto LegibleOn(const QColor& ground) {
    return [luminance = RelativeLuminance(ground)](const QColor& ink) {
        return LuminanceContrast(RelativeLuminance(ink), luminance) >= kLegibleContrast;
    };
}

// The CIELAB coordinates of an sRGB colour, under daylight (D65).
std::array<double, 3> Lab(const QColor& color) {
    const QColor rgb = color.toRgb();
    const double r = Linear(rgb.redF());
    const double g = Linear(rgb.greenF());
    const double b = Linear(rgb.blueF());
    const auto f = [](double t) {
        constexpr double kDelta = 6.0 / 29.0;
        return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
    };
    const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

struct InkRule {
    QRgb own;
    Ground ground;
};

// In the order of Ink.
constexpr InkRule kInkRules[kInkCount] = {
    {qRgb(128, 0, 0), Ground::Page},        // UnitLabel
    {qRgb(0, 0, 128), Ground::Page},        // Caption
    {qRgb(128, 0, 0), Ground::AboutPanel},  // AboutName
    {qRgb(0, 0, 128), Ground::AboutPanel},  // AboutHeading
    {qRgb(255, 0, 0), Ground::Field},       // NotANumber
    {qRgb(0, 0, 255), Ground::AboutPanel},  // Link
};

const InkRule& RuleOf(Ink ink) {
    return kInkRules[static_cast<std::size_t>(ink)];
}

QColor GroundColour(Ground ground, const QPalette& palette) {
    switch (ground) {
        case Ground::Page:
            return PaintedPageColour(palette);
        case Ground::Field:
            return palette.color(QPalette::Base);
        case Ground::AboutWindow:
            return palette.color(QPalette::Light);
        case Ground::AboutPanel:
            return palette.color(QPalette::Button);
        case Ground::Description:
            return palette.color(QPalette::Window);
    }
    return palette.color(QPalette::Window);
}

}  // namespace

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    return LuminanceContrast(RelativeLuminance(a), RelativeLuminance(b));
}

double ColourDifference(const QColor& a, const QColor& b) {
    const std::array<double, 3> la = Lab(a);
    const std::array<double, 3> lb = Lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

bool IsLightPalette(const QPalette& palette) {
    return RelativeLuminance(palette.color(QPalette::Window)) >
           RelativeLuminance(palette.color(QPalette::WindowText));
}

bool IsStylesOwnPalette(const QPalette& palette) {
    return palette == QApplication::style()->standardPalette();
}

QPalette DarkFusionPalette() {
    const QColor window(0x32, 0x32, 0x32);
    const QColor text(0xf0, 0xf0, 0xf0);
    const QColor disabledText(0x7f, 0x7f, 0x7f);
    QPalette palette(text, window, window.lighter(150), window.darker(150), window.darker(120),
                     text, Qt::white, QColor(0x24, 0x24, 0x24), window);
    palette.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2c));
    palette.setColor(QPalette::Midlight, window.lighter(120));
    palette.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xee));
    palette.setColor(QPalette::LinkVisited, QColor(0xb4, 0x8c, 0xee));
    palette.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

QColor OwnColour(Ink ink) {
    return QColor(RuleOf(ink).own);
}

Ground GroundOf(Ink ink) {
    return RuleOf(ink).ground;
}

void SetColours(QWidget* widget, QPalette::ColorRole role, const GroupColours& colours) {
    QPalette palette = widget->palette();
    bool same = true;
    for (std::size_t group = 0; group < colours.size(); ++group) {
        const auto g = QPalette::ColorGroup(group);
        same = same && palette.isBrushSet(g, role) && palette.color(g, role) == colours[group];
        palette.setColor(g, role, colours[group]);
    }
    if (!same)
        widget->setPalette(palette);
}

InkTable::InkTable(const QPalette& palette) {
    const bool stylesOwn = IsStylesOwnPalette(palette);
    for (std::size_t group = 0; group < std::size_t(QPalette::NColorGroups); ++group) {
        // Most palettes draw inactive windows as active ones: nothing new to work out.
        const auto active = std::size_t(QPalette::Active);
        if (group != active && palette.isEqual(QPalette::Active, QPalette::ColorGroup(group))) {
            for (GroupColours& ground : grounds_)
                ground[group] = ground[active];
            for (GroupColours& ink : inks_)
                ink[group] = ink[active];
            continue;
        }
        QPalette inGroup = palette;
        inGroup.setCurrentColorGroup(QPalette::ColorGroup(group));
        for (int g = 0; g < kGroundCount; ++g)
            grounds_[std::size_t(g)][group] = GroundColour(Ground(g), inGroup);
        const auto groundOf = [&](Ink ink) { return colours(GroundOf(ink))[group]; };
        for (int i = 0; i < kInkCount; ++i) {
            const QColor ground = groundOf(Ink(i));
            inks_[std::size_t(i)][group] =
                Walk(OwnColour(Ink(i)), RelativeLuminance(ground), LegibleOn(ground));
        }
        // The style's own palette keeps the red it has always shown on its white field.
        if (stylesOwn && groundOf(Ink::NotANumber) == QColor(Qt::white))
            inks_[std::size_t(Ink::NotANumber)][group] = OwnColour(Ink::NotANumber);
        // Where the labels' colour comes near the red (both light reds on a dark page, or the
        // red darkened towards maroon on a grey field), the labels step on, away from their
        // ground, until they stand apart.
        const QColor error = colours(Ink::NotANumber)[group];
        const QColor page = groundOf(Ink::UnitLabel);
        inks_[std::size_t(Ink::UnitLabel)][group] =
            Walk(OwnColour(Ink::UnitLabel), RelativeLuminance(page),
                 [legible = LegibleOn(page), error](const QColor& ink) {
                     return legible(ink) && ColourDifference(ink, error) >= kDistinctFromError;
                 });
    }
}

const InkTable& InkTable::Current() {
    struct Cache {
        QPalette palette;
        const QStyle* style = nullptr;
        QString styleName;
        std::optional<InkTable> table;
    };
    static Cache cache;
    const QPalette palette = QApplication::palette();
    const QStyle* style = QApplication::style();
    if (!cache.table || cache.style != style || cache.styleName != style->name() ||
        !(cache.palette == palette)) {
        cache.table.emplace(palette);
        cache.palette = palette;
        cache.style = style;
        cache.styleName = style->name();
    }
    return *cache.table;
}

}  // namespace kvarilan::ui
