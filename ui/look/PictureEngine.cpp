// A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
#include "look/PictureEngine.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace kvarilan::ui {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the build writes the raw pixels little-endian");

PictureEngine::PictureEngine(QString folder, std::span<const int> sizes)
    : folder_(std::move(folder)), sizes_(sizes) {}

void PictureEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                          QIcon::State state) {
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
}

// Square pictures, drawn at any size asked for.
QSize PictureEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int side = std::min(size.width(), size.height());
    return {side, side};
}

QPixmap PictureEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    const int side = actualSize(size, mode, state).width();
    if (side <= 0 || sizes_.empty())
        return {};
    const QString cacheKey =
        QStringLiteral("kvarilan%1/%2/%3").arg(folder_).arg(side).arg(int(mode));
    QPixmap picture;
    if (QPixmapCache::find(cacheKey, &picture))
        return picture;

    // The smallest rendering at least as large, else the largest: scaling down stays crisp.
    const auto source = std::lower_bound(sizes_.begin(), sizes_.end(), side);
    const int rendered = source == sizes_.end() ? sizes_.back() : *source;
    // The PNG rendering's pixels as a pixmap holds them, stored uncompressed except on Windows
    // (resources/CMakeLists.txt): no image decoder and no conversion while the window first
    // paints, and the pixmap is the one the PNG gives.
    const QResource resource(folder_ + QString::number(rendered) + QStringLiteral(".argb"));
    const QByteArray pixels = resource.uncompressedData();
    if (pixels.size() != qsizetype(rendered) * rendered * 4)
        return {};
    QImage image(reinterpret_cast<const uchar*>(pixels.constData()), rendered, rendered,
                 rendered * 4, QImage::Format_ARGB32_Premultiplied);
    // The pixmap shares the pixels where they lie, in the program's resources. Unpacked into
    // memory of this call's own, or not aligned for the pixmap's 32-bit reads, they are copied.
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        reinterpret_cast<quintptr>(pixels.constData()) % alignof(quint32) != 0)
        image = image.copy();
    picture = QPixmap::fromImage(image);
    if (rendered != side)
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Disabled and selected looks come from the style, as for any other icon.
    if (mode != QIcon::Normal) {
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated =
            QApplication::style()->generatedIconPixmap(mode, picture, &option);
        if (!generated.isNull())
            picture = generated;
    }
    QPixmapCache::insert(cacheKey, picture);
    return picture;
}

QList<QSize> PictureEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> list;
    for (const int size : sizes_)
        list.append(QSize(size, size));
    return list;
}

QString PictureEngine::key() const {
    return QStringLiteral("KvarilanPictureEngine");
}

QIconEngine* PictureEngine::clone() const {
    return new PictureEngine(*this);
}

}  // namespace kvarilan::ui
