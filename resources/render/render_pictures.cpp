// Renders an SVG picture into PNGs at build time, so that the program reads no SVG at run time
// and its bitmaps are never out of step with the drawings.
//   render_pictures PICTURE.svg PATTERN SIZE...    writes PATTERN with %1 replaced by each SIZE
//   render_pictures --ico PICTURE.svg OUT.ico SIZE...  one Windows icon holding every SIZE
// A PATTERN ending in .argb gets raw pixels instead: the PNG's, as reading it gives them, turned
// into QImage::Format_ARGB32_Premultiplied as a pixmap made of them would be, row by row, in this
// machine's byte order (which is the target's: every target is little-endian).
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
              "the raw pixels are written in the target's byte order");

std::optional<int> ParseSize(const char* text) {
    bool ok = false;
    const int size = QByteArray(text).toInt(&ok);
    if (!ok || size <= 0 || size > 256 * 16)
        return std::nullopt;
    return size;
}

QImage Render(QSvgRenderer& renderer, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

bool WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

QByteArray Png(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
// The pixels of a pixmap made from what a reader of the PNG gets, so that a program showing the
// raw file shows exactly what it would show of the PNG, and converts nothing to show it. nullopt
// if reading does not give ARGB32, which a pixmap with transparency premultiplies.
std::optional<QByteArray> Raw(const QByteArray& png) {
    const QImage read = QImage::fromData(png, "PNG");
    if (read.format() != QImage::Format_ARGB32)
        return std::nullopt;
    const QImage premultiplied = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray raw;
    for (int y = 0; y < premultiplied.height(); ++y) {
        raw.append(reinterpret_cast<const char*>(premultiplied.constScanLine(y)),
                   premultiplied.width() * 4);
    }
    return raw;
}

void Append16(QByteArray& out, quint16 value) {
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void Append32(QByteArray& out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// An icon file whose images are PNG streams, as Windows reads them since Vista.
QByteArray Ico(const QList<QByteArray>& pngs, const QList<int>& sizes) {
    QByteArray out;
    Append16(out, 0);  // reserved
    Append16(out, 1);  // an icon, not a cursor
    Append16(out, static_cast<quint16>(pngs.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(pngs.size());
    for (qsizetype i = 0; i < pngs.size(); ++i) {
        const char side = sizes[i] >= 256 ? 0 : static_cast<char>(sizes[i]);  // 0 means 256
        out.append(side).append(side).append('\0').append('\0');
        Append16(out, 1);   // colour planes
        Append16(out, 32);  // bits per pixel
        Append32(out, static_cast<quint32>(pngs[i].size()));
        Append32(out, offset);
        offset += static_cast<quint32>(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        out.append(png);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ico = argc > 1 && std::strcmp(argv[1], "--ico") == 0;
    const int first = ico ? 2 : 1;
    if (argc < first + 3) {
        std::fputs(
            "usage: render_pictures PICTURE.svg PATTERN SIZE...\n"
            "       render_pictures --ico PICTURE.svg OUT.ico SIZE...\n",
            stderr);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[first]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_pictures: cannot read %s\n", argv[first]);
        return 1;
    }
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    const QString out = QString::fromLocal8Bit(argv[first + 1]);
    const bool raw = !ico && out.endsWith(QLatin1String(".argb"));

    QList<QByteArray> pngs;
    QList<int> sizes;
    for (int i = first + 2; i < argc; ++i) {
        const std::optional<int> size = ParseSize(argv[i]);
        if (!size || (ico && *size > 256)) {
            std::fprintf(stderr, "render_pictures: bad size %s\n", argv[i]);
            return 2;
        }
        pngs.append(Png(Render(renderer, *size)));
        sizes.append(*size);
        if (!ico) {
            const QString file = out.arg(*size);
            const std::optional<QByteArray> data = raw ? Raw(pngs.back()) : pngs.back();
            if (!data) {
                std::fprintf(stderr, "render_pictures: the PNG of %s does not read as ARGB32\n",
                             qPrintable(file));
                return 1;
            }
            if (!WriteFile(file, *data)) {
                std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    if (ico && !WriteFile(out, Ico(pngs, sizes))) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
