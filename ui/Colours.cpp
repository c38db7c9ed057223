#include "Colours.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QWidget>
#include <cmath>

#include "Style.h"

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

// The own colour when it already reads well; otherwise the same hue and saturation, lighter or
// darker (whichever leads away from the background) one step at a time until it does. Where no
// step does, the last one is as far from the background as the hue goes.
// The background's luminance is worked out once: the walk below may take a hundred steps.
QColor Legible(const QColor& own, const QColor& background) {
    const double ground = RelativeLuminance(background);
    const auto contrast = [ground](const QColor& ink) {
        return LuminanceContrast(RelativeLuminance(ink), ground);
    };
    if (contrast(own) >= kLegibleContrast)
        return own;
    const int step = contrast(Qt::white) >= contrast(Qt::black) ? 1 : -1;
    const QColor hsl = own.toHsl();
    QColor tint = own;
    for (int lightness = hsl.lightness() + step; lightness >= 0 && lightness <= 255;
         lightness += step) {
        tint = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (contrast(tint) >= kLegibleContrast)
            break;
    }
    return tint;
}

// Re-applies a rule to its widget when the palette the widget inherits may have changed.
// Setting the role sends the widget another PaletteChange; the rule then gives the colour the
// widget already has and SetColor leaves it alone, so this ends there.
class PaletteFollower : public QObject {
  public:
    PaletteFollower(QWidget* widget, QPalette::ColorRole role,
                    std::function<QColor(const QPalette&)> rule)
        : QObject(widget), widget_(widget), role_(role), rule_(std::move(rule)) {
        apply();
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && (event->type() == QEvent::ApplicationPaletteChange ||
                                   event->type() == QEvent::PaletteChange))
            apply();
        return false;
    }

  private:
    void apply() { SetColor(widget_, role_, rule_(QApplication::palette(widget_))); }

    QWidget* widget_;
    QPalette::ColorRole role_;
    std::function<QColor(const QPalette&)> rule_;
};

}  // namespace

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    return LuminanceContrast(RelativeLuminance(a), RelativeLuminance(b));
}

bool IsLightPalette(const QPalette& palette) {
    return RelativeLuminance(palette.color(QPalette::Window)) >
           RelativeLuminance(palette.color(QPalette::WindowText));
}

bool IsHighContrast(const QPalette& palette) {
    return ContrastRatio(palette.color(QPalette::Window), palette.color(QPalette::WindowText)) >=
           20.0;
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
            return QApplication::palette("QMenu").color(QPalette::Window);
    }
    return palette.color(QPalette::Window);
}

Ground GroundOf(Ink ink) {
    switch (ink) {
        case Ink::UnitLabel:
        case Ink::Caption:
            return Ground::Page;
        case Ink::NotANumber:
            return Ground::Field;
        case Ink::AboutName:
        case Ink::AboutHeading:
        case Ink::Link:
            return Ground::AboutPanel;
    }
    return Ground::Page;
}

QColor OwnColour(Ink ink) {
    switch (ink) {
        case Ink::UnitLabel:
        case Ink::AboutName:
            return {128, 0, 0};
        case Ink::Caption:
        case Ink::AboutHeading:
            return {0, 0, 128};
        case Ink::NotANumber:
            return {255, 0, 0};
        case Ink::Link:
            return {0, 0, 255};
    }
    return {};
}

// Ordinary light palettes keep the own colours exactly, the red field's 4 : 1 on white included.
QColor InkColour(Ink ink, const QPalette& palette) {
    if (IsLightPalette(palette) && !IsHighContrast(palette))
        return OwnColour(ink);
    return Legible(OwnColour(ink), GroundColour(GroundOf(ink), palette));
}

void Paint(QWidget* widget, QPalette::ColorRole role, std::function<QColor(const QPalette&)> rule) {
    new PaletteFollower(widget, role, std::move(rule));
}

void Paint(QWidget* widget, QPalette::ColorRole role, Ink ink) {
    Paint(widget, role, [ink](const QPalette& palette) { return InkColour(ink, palette); });
}

void Paint(QWidget* widget, QPalette::ColorRole role, Ground ground) {
    Paint(widget, role,
          [ground](const QPalette& palette) { return GroundColour(ground, palette); });
}

}  // namespace kvarilan::ui
