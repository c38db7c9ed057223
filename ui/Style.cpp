#include "Style.h"

#include <QApplication>
#include <QPalette>

namespace kvarilan::ui {
namespace {

constexpr const char* kPicturePaths[] = {
    ":/icons/00-set-square.svg",   ":/icons/01-tractor.svg",       ":/icons/02-screw-press.svg",
    ":/icons/03-flying-craft.svg", ":/icons/04-striped-wedge.svg", ":/icons/05-x-squared.svg",
    ":/icons/06-flask.svg",        ":/icons/07-balance.svg",       ":/icons/08-mushroom-cloud.svg",
    ":/icons/09-thermometer.svg",  ":/icons/10-angle-arc.svg",     ":/icons/11-ten-power-x.svg",
    ":/icons/12-exit-door.svg",
};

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
    if (palette.color(role) == color && palette.isBrushSet(QPalette::Active, role))
        return;
    palette.setColor(role, color);
    widget->setPalette(palette);
}

QIcon Picture(int index) {
    return QIcon(QString::fromLatin1(kPicturePaths[static_cast<std::size_t>(index)]));
}

}  // namespace kvarilan::ui
