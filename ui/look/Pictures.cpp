/*
 * Turns a picture's number, or the name "window", into a resource folder and wraps it in an icon
 * that makes its pixmaps on demand.
 */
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
// ExitDoor must stay last: its 12 plus one has to equal the build's count, or compilation stops.
static_assert(int(Picture::ExitDoor) + 1 == KVARILAN_PICTURE_COUNT,
              "one name for each picture the build renders");

QIcon Rendered(const QString& name, std::span<const int> sizes) {
    // The halo is settled here, so an icon made before a palette change keeps its old folder.
    const QString folder = PicturesWithHalo() ? QStringLiteral(":/pictures/halo/")
                                              : QStringLiteral(":/pictures/plain/");
    return QIcon(new PictureEngine(folder + name + u'/', sizes));
}

}  // namespace

bool PicturesWithHalo() {
    return !IsLightPalette(QApplication::palette());
}

QIcon Icon(Picture picture) {
    return Rendered(QString::number(int(picture)), kPictureSizes);
}

QIcon WindowIcon() {
    return Rendered(QStringLiteral("window"), kWindowIconSizes);
}

}  // namespace kvarilan::ui
