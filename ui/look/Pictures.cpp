#include "look/Pictures.h"

#include <QApplication>
#include <QPalette>
#include <span>

#include "look/Colours.h"
#include "look/PictureEngine.h"

namespace kvarilan::ui {
namespace {

// The sizes the pictures were rendered at (resources/CMakeLists.txt).
constexpr int kPictureSizes[] = {KVARILAN_PICTURE_SIZES};
constexpr int kWindowIconSizes[] = {KVARILAN_WINDOW_ICON_SIZES};

QIcon Rendered(const QString& name, std::span<const int> sizes) {
    const QString folder = PicturesWithHalo() ? QStringLiteral(":/pictures/halo/")
                                              : QStringLiteral(":/pictures/plain/");
    return QIcon(new PictureEngine(folder + name + u'/', sizes));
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
    if (palette.color(role) == color && palette.isBrushSet(QPalette::Active, role))
        return;
    palette.setColor(role, color);
    widget->setPalette(palette);
}

bool PicturesWithHalo() {
    return !IsLightPalette(QApplication::palette());
}

QIcon Picture(int index) {
    Q_ASSERT(index >= 0 && index < KVARILAN_PICTURE_COUNT);
    return Rendered(QString::number(index), kPictureSizes);
}

QIcon WindowIcon() {
    return Rendered(QStringLiteral("window"), kWindowIconSizes);
}

}  // namespace kvarilan::ui
