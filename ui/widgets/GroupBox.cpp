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

// How far below the top of the group box's frame rectangle Fusion starts drawing the frame.
int FrameTop(const QStyle& style, const QStyleOptionGroupBox& option, const QGroupBox& box) {
    if (!box.isCheckable() && box.title().isEmpty())
        return kBelowCaption;
    return kBelowCaption + std::max(style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight),
                                    option.fontMetrics.height());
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
    const int top = FrameTop(style, option, box);
    const QStyleOptionFrame frameOption = FrameOption(option, QRect(0, 0, kSide, top + kSide));
    QImage image(frameOption.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        style.drawPrimitive(QStyle::PE_FrameGroupBox, &frameOption, &painter, &box);
    }
    const QRect middle = QRect(0, top, kSide, kSide).adjusted(kEdge, kEdge, -kEdge, -kEdge);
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
    const QStyleOptionFrame frameOption = FrameOption(
        option, style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this));
    const QRect frame = frameOption.rect.adjusted(0, FrameTop(style, option, *this), 0, 0);
    const QRect middle = frame.adjusted(kEdge, kEdge, -kEdge, -kEdge);
    if (middle.isEmpty())
        return false;
    painter.save();
    painter.setClipRegion(QRegion(frame).subtracted(QRegion(middle)));
    style.drawPrimitive(QStyle::PE_FrameGroupBox, &frameOption, &painter, this);
    painter.restore();
    painter.fillRect(middle, *middleColour);
    return true;
}

}  // namespace kvarilan::ui
