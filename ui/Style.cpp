#include "Style.h"

#include <QApplication>
#include <QPalette>

namespace kvarilan::ui {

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

}  // namespace kvarilan::ui
