#include "widgets/TabStrip.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QTabBar>

namespace kvarilan::ui {
namespace {

// The styles' tab padding is sized for one scrolling row; with the classic, smaller one the ten
// captions take two rows rather than three.
constexpr int kMaxPadding = 6;
constexpr int kPictureSize = 16;
constexpr int kPictureGap = 4;  // between picture and caption, as QTabBar has it
constexpr int kTabBorder = 1;
constexpr int kLabelMargin = 1;  // above and below the label

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&AccessibleTabStrip);
        return true;
    }();
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
}

void TabStrip::addTab(const QIcon& picture, const QString& caption) {
    tabs_.append({picture, caption});
    if (current_ < 0)
        current_ = 0;
}

void TabStrip::setPicture(int index, const QIcon& picture) {
    tabs_[index].picture = picture;
    update();
}

void TabStrip::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    // The rows rotate with the current tab, so every tab may have moved.
    update();
    setHovered(underMouse() ? tabAt(mouse_) : -1);
    if (QAccessible::isActive()) {
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(index);
        QAccessible::updateAccessibility(&selection);
    }
    emit currentChanged(index);
}

int TabStrip::layOut(int width) {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    padding_ =
        qBound(0, style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this) / 2, kMaxPadding);
    shift_ = qMax(0, style()->pixelMetric(QStyle::PM_TabBarTabShiftVertical, &option, this));
    overlap_ = qMax(0, style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, &option, this));
    labelHeight_ = qMax(fontMetrics().height(), kPictureSize) + 2 * kLabelMargin;

    // Fill each row in turn, then share its spare width among its tabs.
    rows_ = 1;
    int used = 0;
    for (Tab& tab : tabs_) {
        // size(), not horizontalAdvance(): they round differently, and the rows follow size().
        tab.captionWidth = fontMetrics().size(0, tab.caption).width();
        tab.width = 2 * padding_ + kPictureSize + kPictureGap + tab.captionWidth;
        if (used > 0 && used + tab.width > width) {
            ++rows_;
            used = 0;
        }
        tab.row = rows_ - 1;
        used += tab.width;
    }
    for (qsizetype first = 0, end = 0; first < tabs_.size(); first = end) {
        int spare = width;
        while (end < tabs_.size() && tabs_[end].row == tabs_[first].row)
            spare -= tabs_[end++].width;
        const int n = int(end - first);
        for (int i = 0, left = 0; i < n; ++i) {
            Tab& tab = tabs_[first + i];
            tab.width += spare / n + (i < spare % n ? 1 : 0);
            tab.left = left;
            left += tab.width;
        }
    }
    // Only the row next to the page pays for the shift and the overlap: a row behind shows
    // through the gap that the shift leaves above the row in front of it.
    const int pitch = kTabBorder + labelHeight_;
    return (rows_ - 1) * pitch + shift_ + pitch + overlap_;
}

int TabStrip::visualRow(int index) const {
    // The rows after the current tab's follow it upwards in order, wrapping round.
    const int currentRow = current_ >= 0 ? tabs_[current_].row : 0;
    return rows_ - 1 - (tabs_[index].row - currentRow + rows_) % rows_;
}

QRect TabStrip::tabRect(int index) const {
    if (index < 0 || index >= count())
        return {};
    const int pitch = kTabBorder + labelHeight_;
    const int row = visualRow(index);
    const int height = row == rows_ - 1 ? pitch + overlap_ : pitch;
    return QRect(tabs_[index].left, shift_ + row * pitch, tabs_[index].width, height);
}

int TabStrip::tabAt(const QPoint& position) const {
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(position))
            return i;
    }
    return -1;
}

QStyleOptionTab TabStrip::styleOption(int index) const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    // Styles draw the tabs other than the current one `shift` below the top of this rectangle.
    option.rect = tabRect(index).adjusted(0, -shift_, 0, 0);
    if (visualRow(index) != rows_ - 1)
        option.rect.setHeight(shift_ + kTabBorder + labelHeight_ + overlap_ + 1);
    option.shape = QTabBar::RoundedNorth;
    option.text = tabs_[index].caption;
    option.icon = tabs_[index].picture;
    option.iconSize = QSize(kPictureSize, kPictureSize);
    option.row = rows_ - 1 - visualRow(index);  // 0 is the row next to the page
    option.features |= QStyleOptionTab::HasFrame;

    const int row = tabs_[index].row;
    const bool first = index == 0 || tabs_[index - 1].row != row;
    const bool last = index == count() - 1 || tabs_[index + 1].row != row;
    option.position = first && last ? QStyleOptionTab::OnlyOneTab
                      : first       ? QStyleOptionTab::Beginning
                      : last        ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
    if (current_ == index + 1 && tabs_[current_].row == row)
        option.selectedPosition = QStyleOptionTab::NextIsSelected;
    else if (current_ == index - 1 && tabs_[current_].row == row)
        option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    if (index == current_)
        option.state |= QStyle::State_Selected;
    if (index == current_ && hasFocus())
        option.state |= QStyle::State_HasFocus;
    if (index == hovered_ && isEnabled())
        option.state |= QStyle::State_MouseOver;
    return option;
}

void TabStrip::drawTab(QPainter& painter, int index) const {
    const QStyleOptionTab option = styleOption(index);
    const QRect cell = tabRect(index);
    style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, this);
    // Not every style marks the tab under the mouse (Fusion does not): an accent along its top
    // edge, as classic themed tabs have, clear of the label.
    if ((option.state & QStyle::State_MouseOver) && index != current_) {
        painter.fillRect(QRect(cell.left() + 2, cell.top(), cell.width() - 4, kTabBorder + 1),
                         option.palette.color(QPalette::Highlight));
    }

    // The label is placed here rather than by CE_TabBarTabLabel, whose padding is the style's
    // wide one. The current tab's label rises with it, as the styles' own layout has it.
    QRect area(cell.left() + padding_, cell.top() + kTabBorder, cell.width() - 2 * padding_,
               labelHeight_);
    if (index == current_)
        area.translate(0, -shift_ / 2);
    const int textWidth = tabs_[index].captionWidth;
    const int left =
        area.left() + qMax(0, (area.width() - kPictureSize - kPictureGap - textWidth) / 2);
    const QRect picture(left, area.top() + (area.height() - kPictureSize) / 2, kPictureSize,
                        kPictureSize);
    const QRect text(picture.right() + 1 + kPictureGap, area.top(), textWidth, area.height());
    const bool enabled = option.state & QStyle::State_Enabled;
    const QIcon::Mode mode = !enabled                                  ? QIcon::Disabled
                             : (option.state & QStyle::State_HasFocus) ? QIcon::Active
                                                                       : QIcon::Normal;
    const QIcon::State state = index == current_ ? QIcon::On : QIcon::Off;
    style()->drawItemPixmap(&painter, picture, Qt::AlignCenter,
                            option.icon.pixmap(option.iconSize, devicePixelRatio(), mode, state));
    style()->drawItemText(&painter, text, Qt::AlignLeft | Qt::AlignVCenter, option.palette, enabled,
                          option.text, QPalette::WindowText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.backgroundColor = palette().window().color();
        focus.rect = (picture | text).adjusted(-3, 0, 3, 0) & cell.adjusted(2, 0, -2, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The farthest row first: each row covers the lower edge of the one behind it, and the
    // current tab, drawn last, covers the frame's edge to join its page.
    for (int row = 0; row < rows_; ++row) {
        for (int i = 0; i < count(); ++i) {
            if (i != current_ && visualRow(i) == row)
                drawTab(painter, i);
        }
    }
    if (current_ >= 0)
        drawTab(painter, current_);
}

void TabStrip::setHovered(int index) {
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setCurrentIndex(tabAt(event->position().toPoint()));
}

void TabStrip::mouseMoveEvent(QMouseEvent* event) {
    mouse_ = event->position().toPoint();
    setHovered(tabAt(mouse_));
    QWidget::mouseMoveEvent(event);
}

void TabStrip::leaveEvent(QEvent* event) {
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void TabStrip::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
            setCurrentIndex(qMax(0, current_ - 1));
            break;
        case Qt::Key_Right:
            setCurrentIndex(qMin(count() - 1, current_ + 1));
            break;
        case Qt::Key_Home:
            setCurrentIndex(0);
            break;
        case Qt::Key_End:
            setCurrentIndex(count() - 1);
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace kvarilan::ui
