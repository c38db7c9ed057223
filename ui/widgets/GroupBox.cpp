// A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
#include "widgets/GroupBox.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTransform>
#include <cstring>
#include <optional>

#include "widgets/PerStyle.h"

namespace kvarilan::ui {
namespace {

// A small box, with room for its caption above a frame as wide as tall.
QSize ProbeSize(const QStyle& style, const QStyleOptionGroupBox& option) {
    constexpr int kSide = 32;
    return {kSide, kSide + option.fontMetrics.height() +
                       style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight)};
}

QStyleOptionFrame FrameOption(const QStyleOptionGroupBox& box, const QRect& rect) {
    // As the styles hand the group box's option on to its frame.
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(box);
    frame.features = box.features;
    frame.lineWidth = box.lineWidth;
    frame.midLineWidth = box.midLineWidth;
    frame.rect = rect;
    return frame;
}

// Where the frame's one-coloured middle lies, inside the frame's rectangle, and its colour.
struct Middle {
    QMargins insets;
    QColor colour;
};

// The frame with its middle filled: the style draws the rest, the middle clipped out.
void DrawFilledFrame(QPainter& painter, const QStyle& style, const QStyleOptionFrame& frame,
                     const Middle& middle, const QWidget* widget) {
    const QRect inside = frame.rect.marginsRemoved(middle.insets);
    painter.save();
    painter.setClipRegion(QRegion(frame.rect).subtracted(QRegion(inside)));
    style.drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, widget);
    painter.restore();
    painter.fillRect(inside, middle.colour);
}

QImage Canvas(const QSize& size, const QColor& ground) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    return image;
}

bool SamePixels(const QImage& a, const QImage& b) {
    const auto row = static_cast<std::size_t>(a.width()) * sizeof(QRgb);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), row) != 0)
            return false;
    }
    return true;
}

// The middle of a frame drawn alone, found from a point low in its middle out to where the
// colour changes; none when there is no such point.
std::optional<Middle> FindMiddle(const QImage& frame) {
    const int width = frame.width();
    const int height = frame.height();
    const QPoint from(width / 2, height - 1 - width / 2);
    const QRgb colour = frame.pixel(from);
    auto reach = [&](int dx, int dy) {
        QPoint at = from;
        while (true) {
            const QPoint next = at + QPoint(dx, dy);
            if (next.x() < 0 || next.y() < 0 || next.x() >= width || next.y() >= height ||
                frame.pixel(next) != colour)
                return at;
            at = next;
        }
    };
    const QMargins insets(reach(-1, 0).x(), reach(0, -1).y(), width - 1 - reach(1, 0).x(),
                          height - 1 - reach(0, 1).y());
    if (frame.rect().marginsRemoved(insets).isEmpty())
        return std::nullopt;
    return Middle{insets, QColor::fromRgba(colour)};
}

// The frame of a box of the same kind, drawn by the style alone or with its middle filled.
QImage DrawnFrame(const QStyle& style, const QStyleOptionFrame& frame, const QGroupBox& box,
                  const Middle* filled) {
    QImage image = Canvas(frame.rect.size(), Qt::transparent);
    QPainter painter(&image);
    painter.translate(-frame.rect.topLeft());
    if (filled)
        DrawFilledFrame(painter, style, frame, *filled, &box);
    else
        style.drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, &box);
    return image;
}

// The middle found in the frame of a small box of the same kind, used only where that frame and
// a larger one look the same filled as drawn by the style, pixel for pixel: the edges stay as
// they are and only the middle grows. Alike on a transparent ground, the two are alike on any,
// since the same colours are laid over it.
std::optional<Middle> ProveMiddle(const QStyle& style, QStyleOptionGroupBox option,
                                  const QGroupBox& box) {
    auto frameOf = [&](const QSize& size) {
        option.rect = QRect(QPoint(), size);
        return FrameOption(option, style.subControlRect(QStyle::CC_GroupBox, &option,
                                                        QStyle::SC_GroupBoxFrame, &box));
    };
    constexpr int kGrowth = 8;
    const QSize small = ProbeSize(style, option);
    const QStyleOptionFrame smallFrame = frameOf(small);
    if (smallFrame.rect.isEmpty())
        return std::nullopt;
    const QImage alone = DrawnFrame(style, smallFrame, box, nullptr);
    const std::optional<Middle> middle = FindMiddle(alone);
    if (!middle || !SamePixels(alone, DrawnFrame(style, smallFrame, box, &*middle)))
        return std::nullopt;
    const QStyleOptionFrame largeFrame = frameOf(small + QSize(kGrowth, kGrowth));
    if (!SamePixels(DrawnFrame(style, largeFrame, box, nullptr),
                    DrawnFrame(style, largeFrame, box, &*middle)))
        return std::nullopt;
    return middle;
}

// What a probe found, for the boxes drawn in its style from the same option but for its
// rectangle and caption.
struct Probe {
    QFont font;
    QStyleOptionGroupBox option;
    std::optional<Middle> middle;
};

bool SameKind(const QStyleOptionGroupBox& a, const QStyleOptionGroupBox& b) {
    return a.state == b.state && a.direction == b.direction && a.subControls == b.subControls &&
           a.activeSubControls == b.activeSubControls && a.features == b.features &&
           a.lineWidth == b.lineWidth && a.midLineWidth == b.midLineWidth &&
           a.text.isEmpty() == b.text.isEmpty() && a.textAlignment == b.textAlignment &&
           a.palette == b.palette;
}

// The few kinds of box a program shows (with a caption or none, states, palettes), each probed
// once per style: a style that replaces it starts afresh (widgets/PerStyle.h).
const std::optional<Middle>& MiddleFor(const QStyle& style, const QStyleOptionGroupBox& option,
                                       const QGroupBox& box) {
    static PerStyle<Probe> probes(16);
    const Probe* probe = probes.find(style, [&](const Probe& kept) {
        return kept.font == box.font() && SameKind(kept.option, option);
    });
    if (!probe)
        probe = &probes.keep(style, {box.font(), option, ProveMiddle(style, option, box)});
    return probe->middle;
}

}  // namespace

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void GroupBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    if ((option.subControls & QStyle::SC_GroupBoxFrame) && drawFusionFrame(painter, option))
        option.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

// Draws the frame with its middle filled where a small box of the same kind showed that to
// look as the style's own; false, and nothing drawn, under another style, on a scaled painter
// or where the proof failed.
bool GroupBox::drawFusionFrame(QPainter& painter, const QStyleOptionGroupBox& option) const {
    const QStyle& style = *this->style();
    // Not where the painter scales, also where the widget is rendered into an image: the style
    // then stretches its picture so that how far the edges blend depends on the box's size.
    if (style.name() != QLatin1String("fusion") ||
        painter.deviceTransform().type() > QTransform::TxTranslate ||
        (option.features & QStyleOptionFrame::Flat))
        return false;
    // Smaller than the probe, the frame's edges may be drawn otherwise.
    const QSize probe = ProbeSize(style, option);
    if (option.rect.width() < probe.width() || option.rect.height() < probe.height())
        return false;
    const std::optional<Middle>& middle = MiddleFor(style, option, *this);
    if (!middle)
        return false;
    const QStyleOptionFrame frame = FrameOption(
        option, style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this));
    DrawFilledFrame(painter, style, frame, *middle, this);
    return true;
}

}  // namespace kvarilan::ui
