#include "widgets/GroupBox.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <cmath>
#include <optional>

namespace kvarilan::ui {
namespace {

// Fusion's frame: its picture's edges are 6 pixels wide, and the frame starts 3 pixels below the
// caption's line (or the check box, if taller).
constexpr int kEdge = 6;
constexpr int kBelowCaption = 3;

QRect FrameRect(const QStyle& style, const QStyleOptionGroupBox& option, const QGroupBox& box) {
    const QRect rect =
        style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
    int top = kBelowCaption;
    if (box.isCheckable() || !box.title().isEmpty())
        top += std::max(style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight),
                        option.fontMetrics.height());
    return rect.adjusted(0, top, 0, 0);
}

QStyleOptionFrame FrameOption(const QStyleOptionGroupBox& box, const QRect& rect) {
    // As Fusion hands the group box's option on to its frame.
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(box);
    frame.features = box.features;
    frame.lineWidth = box.lineWidth;
    frame.midLineWidth = box.midLineWidth;
    frame.rect = rect;
    return frame;
}

// The colour of the picture's middle, read from a small frame drawn once; none when the middle
// is not one colour.
std::optional<QColor> MiddleColour(const QStyle& style, const QStyleOptionGroupBox& option,
                                   const QGroupBox& box) {
    constexpr int kSide = 4 * kEdge;
    QStyleOptionGroupBox small = option;
    small.rect = QRect(0, 0, kSide, 200);
    const QRect frame = FrameRect(style, small, box);
    small.rect.setHeight(frame.top() + kSide);
    QImage image(small.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const QStyleOptionFrame frameOption = FrameOption(small, small.rect);
        style.drawPrimitive(QStyle::PE_FrameGroupBox, &frameOption, &painter, &box);
    }
    const QRect middle = QRect(0, frame.top(), kSide, kSide).adjusted(kEdge, kEdge, -kEdge, -kEdge);
    const QRgb first = image.pixel(middle.topLeft());
    for (const QPoint corner : {middle.topRight(), middle.bottomLeft(), middle.bottomRight()}) {
        if (image.pixel(corner) != first)
            return std::nullopt;
    }
    return QColor::fromRgba(first);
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

// Draws the frame as Fusion does, the middle filled rather than stretched; false, and nothing
// drawn, under another style or at a scale that does not map the middle onto whole pixels.
bool GroupBox::drawFusionFrame(QPainter& painter, const QStyleOptionGroupBox& option) const {
    const QStyle& style = *this->style();
    const qreal ratio = painter.device()->devicePixelRatio();
    if (style.name() != QLatin1String("fusion") || ratio != std::floor(ratio) ||
        (option.features & QStyleOptionFrame::Flat))
        return false;
    // Fusion draws every group box from the same picture.
    static const std::optional<QColor> middleColour = MiddleColour(style, option, *this);
    if (!middleColour)
        return false;
    const QRect frame = FrameRect(style, option, *this);
    const QRect middle = frame.adjusted(kEdge, kEdge, -kEdge, -kEdge);
    if (middle.isEmpty())
        return false;
    painter.save();
    painter.setClipRegion(QRegion(frame).subtracted(QRegion(middle)));
    const QStyleOptionFrame frameOption = FrameOption(
        option, style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this));
    style.drawPrimitive(QStyle::PE_FrameGroupBox, &frameOption, &painter, this);
    painter.restore();
    painter.fillRect(middle, *middleColour);
    return true;
}

}  // namespace kvarilan::ui
