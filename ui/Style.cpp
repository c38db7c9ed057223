/*
 * Builds the fonts, palette changes and icons that widgets are given. Icons come from one of two
 * resource folders, chosen by the application's palette at the moment the icon is made, so an icon
 * made earlier keeps its picture when the palette changes.
 */
#include "Style.h"

#include <QApplication>
#include <QPalette>

#include "Colours.h"

namespace kvarilan::ui {
namespace {

constexpr const char* kPictureFiles[] = {
    "00-set-square.svg",     "01-tractor.svg",     "02-screw-press.svg", "03-flying-craft.svg",
    "04-striped-wedge.svg",  "05-x-squared.svg",   "06-flask.svg",       "07-balance.svg",
    "08-mushroom-cloud.svg", "09-thermometer.svg", "10-angle-arc.svg",   "11-ten-power-x.svg",
    "12-exit-door.svg",
};

QIcon IconFile(const char* file) {
    const QString folder =
        PicturesWithHalo() ? QStringLiteral(":/icons/halo/") : QStringLiteral(":/icons/");
    return QIcon(folder + QLatin1String(file));
}

}  // namespace

QFont PixelFont(int pixels, bool bold, int stretch) {
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStretch(stretch);
    // Set, though empty, so that a child does not inherit its parent's face: fields inside a
    // group box whose caption face is "Bold" would show bold.
    font.setStyleName(QString());
    return font;
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    // An equal colour that is only inherited is still set, since it would otherwise follow the
    // parent's next change. One already set on the widget is skipped, which spares a palette
    // change event.
    if (palette.color(role) == color && palette.isBrushSet(QPalette::Active, role))
        return;
    palette.setColor(role, color);
    widget->setPalette(palette);
}

bool PicturesWithHalo() {
    return !IsLightPalette(QApplication::palette());
}

QIcon Picture(int index) {
    // The index is not checked here and must be 0 to 12; 12 gives "12-exit-door.svg".
    return IconFile(kPictureFiles[static_cast<std::size_t>(index)]);
}

QIcon WindowIcon() {
    return IconFile("kvarilan.svg");
}

}  // namespace kvarilan::ui
