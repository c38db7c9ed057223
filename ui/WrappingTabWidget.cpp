/*
 * Shows pages behind a strip of tabs that wraps onto as many rows as the width needs, with the
 * current tab's row placed next to the page. The bar owns the tabs and the current index, and a
 * stacked widget holds the pages at the same indices, so tabs and pages must be added and removed
 * in pairs. A click, a key or a shortcut ends in the bar's setCurrentIndex, whose currentChanged
 * signal then switches the stack and is passed on to the control's users. Layout is cached in both
 * classes and worked out again on demand, so geometry queries must go through ensureLayout before
 * they read the cells or rectangles.
 */
#include "WrappingTabWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

#include "Application.h"

namespace kvarilan::ui {
namespace {

// The styles' tab padding is sized for one scrolling row; a wrapping control needs the
// classic, smaller one or the ten captions of the main window would take three rows.
constexpr int kMaxHPadding = 6;
constexpr int kIconGap = 4;  // between icon and caption, as QTabBar does
// Height of a tab's top edge. It is part of each row's pitch and pushes the label down by the same
// amount.
constexpr int kTabBorder = 1;
constexpr int kLabelVMargin = 1;

// Gives the caption as a reader sees it: "&Mass" becomes "Mass", "A && B" becomes "A & B", and a
// lone ampersand at the very end is dropped.
QString stripMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            // A doubled ampersand stands for one literal character, so the second one is skipped
            // as well; otherwise it would be read as the start of another mnemonic.
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text.at(i);
    }
    return out;
}

// Takes the larger of two measurements of the same caption, the plain advance and the size with
// mnemonics laid out, so that a cell is wide enough by either of them.
int textWidth(const QFontMetrics& fm, const QString& text) {
    return qMax(fm.horizontalAdvance(stripMnemonic(text)),
                fm.size(Qt::TextShowMnemonic, text).width());
}

// The accessible object for one tab. A tab is no QObject, so it is known by its bar and its
// lasting id, and its index is looked up afresh on each call. It therefore follows its tab when
// earlier ones are removed, and turns invalid once the tab or the bar is gone.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TabAccessible(WrappingTabBar* bar, int tabId) : bar_(bar), tabId_(tabId) {}

    bool isValid() const noexcept override { return index() >= 0; }
    QObject* object() const noexcept override { return nullptr; }
    QWindow* window() const noexcept override {
        return bar_ ? bar_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const noexcept override { return nullptr; }
    QAccessibleInterface* parent() const noexcept override {
        return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const noexcept override { return nullptr; }
    int childCount() const noexcept override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const noexcept override { return -1; }

    QString text(QAccessible::Text t) const noexcept override {
        const int i = index();
        if (i < 0 || t != QAccessible::Name)
            return {};
        return stripMnemonic(bar_->tabText(i));
    }
    void setText(QAccessible::Text, const QString&) noexcept override {}

    QRect rect() const noexcept override {
        const int i = index();
        if (i < 0)
            return {};
        const QRect r = bar_->tabRect(i);
        // Accessibility wants screen coordinates, while tabRect answers in those of the bar.
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const noexcept override { return QAccessible::PageTab; }
    QAccessible::State state() const noexcept override {
        QAccessible::State s;
        const int i = index();
        const WrappingTabBar* bar = bar_.data();
        if (i < 0 || !bar) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = i == bar->currentIndex();
        // Keyboard focus belongs to the bar as a whole, so the current tab stands for it.
        s.focused = s.selected && bar->hasFocus();
        s.disabled = !bar->isEnabled();
        s.invisible = !bar->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) noexcept override {
        // The cast matters: the action interface is the second base class, so its address differs
        // from that of the object, and a plain void pointer to this would be read wrongly.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const noexcept override { return {pressAction()}; }
    void doAction(const QString& name) noexcept override {
        Guarded([&] {
            const int i = index();
            if (i >= 0 && name == pressAction())
                bar_->setCurrentIndex(i);
        });
    }
    QStringList keyBindingsForAction(const QString&) const noexcept override { return {}; }

    // Gives -1 when the bar has been destroyed, which clears the QPointer, or when the tab was
    // removed. The other methods take a negative index as the sign to answer with nothing.
    int index() const { return bar_ ? bar_->indexOfTabId(tabId_) : -1; }
    const WrappingTabBar* bar() const { return bar_.data(); }

  private:
    QPointer<WrappingTabBar> bar_;
    int tabId_;
};

// The accessible object for the bar, which offers each tab as a child. Children are made when
// first asked for and remembered by tab id rather than index, because an index passes to another
// tab after a removal.
class TabBarAccessible : public QAccessibleWidget {
  public:
    explicit TabBarAccessible(WrappingTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The registered child interfaces live in Qt's accessibility cache under their ids, so they
    // must be deleted there and not through their pointers.
    ~TabBarAccessible() override {
        for (const QAccessible::Id id : std::as_const(children_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const noexcept override { return bar()->count(); }
    QAccessibleInterface* child(int index) const noexcept override {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // Keyed by tab identity so that assistive tools keep the same object per tab.
        const int id = bar()->tabId(index);
        // The cache may have dropped the interface since it was registered. The id then finds
        // nothing, and a new object replaces the entry below.
        if (const auto it = children_.constFind(id); it != children_.cend()) {
            if (QAccessibleInterface* iface = QAccessible::accessibleInterface(*it))
                return iface;
        }
        auto* iface = new TabAccessible(bar(), id);
        children_.insert(id, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }
    // A tab of some other bar is refused, since its index would mean nothing here.
    int indexOfChild(const QAccessibleInterface* child) const noexcept override {
        const auto* tab = dynamic_cast<const TabAccessible*>(child);
        return tab && tab->bar() == bar() ? tab->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const noexcept override {
        // A point beside the tabs makes tabAt return -1, which child() turns into null.
        return child(bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const noexcept override {
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }

  private:
    // The cast holds because the constructor accepts nothing but a WrappingTabBar.
    WrappingTabBar* bar() const { return static_cast<WrappingTabBar*>(widget()); }

    mutable QHash<int, QAccessible::Id> children_;
};

// Qt offers each class name to the installed factories in turn; null for a foreign name lets the
// others answer.
QAccessibleInterface* tabBarAccessibleFactory(const QString& key, QObject* object) noexcept {
    if (key != QLatin1String(WrappingTabBar::staticMetaObject.className()))
        return nullptr;
    auto* bar = qobject_cast<WrappingTabBar*>(object);
    return bar ? new TabBarAccessible(bar) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// WrappingTabBar

WrappingTabBar::WrappingTabBar(QWidget* parent) : QWidget(parent) {
    // A static local is initialised once per process, so the factory is installed with the first
    // bar and not again for later ones.
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(&tabBarAccessibleFactory);
        return true;
    }();

    // The bar takes focus from the Tab key but not from a click, so choosing a tab with the mouse
    // leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    // Makes Qt send the hover events that event() uses to keep the mouse position.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

WrappingTabBar::~WrappingTabBar() = default;

// Returns the index of the new tab. The first tab added becomes the current one, which emits
// currentChanged before this returns, so whatever belongs to the tab must already be in place.
int WrappingTabBar::addTab(const QIcon& icon, const QString& text) {
    // Ids count up and do not return to an earlier value, so the id of a removed tab cannot come
    // to mean a later one.
    tabs_.append(Tab{icon, text, nextId_++});
    invalidateLayout();
    const int index = count() - 1;
    if (current_ < 0)
        setCurrentIndex(index);
    return index;
}

// Keeps the same tab current when an earlier one goes. When the current tab itself goes, its
// successor takes over the index, or its predecessor if it was the last. With three tabs and index
// 2 current, removing 0 or 2 gives 1; removing the only tab gives -1.
void WrappingTabBar::removeTab(int index) {
    if (index < 0 || index >= count())
        return;
    const int oldCurrent = current_;
    tabs_.removeAt(index);
    // The current index must be valid again before anything lays the tabs out.
    if (index < current_ || current_ >= count())
        --current_;
    invalidateLayout();
    // Listeners are told even when the number stays the same: removing tab 0 while it is current
    // leaves index 0, but another tab is now behind it.
    if (index <= oldCurrent)
        currentIndexChanged();
}

int WrappingTabBar::count() const {
    return int(tabs_.size());
}

int WrappingTabBar::currentIndex() const {
    return current_;
}

QString WrappingTabBar::tabText(int index) const {
    return index >= 0 && index < count() ? tabs_.at(index).text : QString();
}

QIcon WrappingTabBar::tabIcon(int index) const {
    return index >= 0 && index < count() ? tabs_.at(index).icon : QIcon();
}

int WrappingTabBar::tabId(int index) const {
    return index >= 0 && index < count() ? tabs_.at(index).id : 0;
}

int WrappingTabBar::indexOfTabId(int id) const {
    for (int i = 0; i < count(); ++i)
        if (tabs_.at(i).id == id)
            return i;
    return -1;
}

// Until a valid size is set, the style's own icon size applies. Setting an invalid QSize brings
// that default back.
QSize WrappingTabBar::iconSize() const {
    if (iconSize_.isValid())
        return iconSize_;
    const int extent = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
    return QSize(extent, extent);
}

void WrappingTabBar::setIconSize(const QSize& size) {
    if (size == iconSize_)
        return;
    iconSize_ = size;
    invalidateLayout();
}

// An index that is out of range or already current is ignored without a signal. The key handling
// relies on this at the two ends of the bar.
void WrappingTabBar::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    currentIndexChanged();
}

// Tells the screen, the assistive tools and the listeners about a new current tab. The cells need
// no new layout, because they do not depend on the current tab; visualRow alone decides which row
// ends up where.
void WrappingTabBar::currentIndexChanged() {
    // Rows rotate with the current tab, so everything may have moved.
    update();
    updateHover();

    if (current_ >= 0 && QAccessible::isActive()) {
        // A focus event is due only while the bar has the keyboard focus; the selection event
        // below is sent either way.
        if (hasFocus()) {
            QAccessibleEvent focusEvent(this, QAccessible::Focus);
            focusEvent.setChild(current_);
            QAccessible::updateAccessibility(&focusEvent);
        }
        QAccessibleEvent selectionEvent(this, QAccessible::Selection);
        selectionEvent.setChild(current_);
        QAccessible::updateAccessibility(&selectionEvent);
    }

    // Sent last, when the bar's own state is complete. The index is -1 after the last tab has
    // gone.
    emit currentChanged(current_);
}

// Gathers the sizes that every tab shares from the style, the font and the icons. For example, a
// content height of 16, a shift of 2 and an overlap of 2 give a label height of 18, an upper pitch
// of 19 and a bottom height of 23.
WrappingTabBar::Metrics WrappingTabBar::metrics() const {
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    const QStyle* st = style();

    Metrics m;
    m.iconSize = iconSize();
    // Half of the style's space goes to each side, held between 0 and kMaxHPadding: a style value
    // of 8 gives 4, while 24 gives 6 instead of 12.
    m.hPadding =
        qBound(0, st->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this) / 2, kMaxHPadding);
    m.shift = qMax(0, st->pixelMetric(QStyle::PM_TabBarTabShiftVertical, &opt, this));
    m.baseOverlap = qMax(0, st->pixelMetric(QStyle::PM_TabBarBaseOverlap, &opt, this));

    // A single icon anywhere makes room for icons in each row, so that all rows keep the same
    // height.
    const bool anyIcon =
        std::any_of(tabs_.cbegin(), tabs_.cend(), [](const Tab& t) { return !t.icon.isNull(); });
    const int content = qMax(fontMetrics().height(), anyIcon ? m.iconSize.height() : 0);
    m.labelHeight = content + 2 * kLabelVMargin;
    // Unselected tabs are drawn `shift` lower, and a row behind shows through that gap of the
    // row in front of it, so only the row next to the page pays for the shift and the overlap.
    m.upperPitch = kTabBorder + m.labelHeight;
    m.bottomHeight = m.shift + kTabBorder + m.labelHeight + m.baseOverlap;
    return m;
}

int WrappingTabBar::naturalWidth(const Tab& tab, const Metrics& m) const {
    const int icon = tab.icon.isNull() ? 0 : m.iconSize.width() + kIconGap;
    return 2 * m.hPadding + icon + textWidth(fontMetrics(), tab.text);
}

// Fills the cells row by row and returns the number of rows, 0 without tabs. It works on the
// caller's list and leaves the cached layout alone, so that heightForWidth can try out any width.
// At width 100, three tabs of 40 give a first row of 50 and 50 and a second row with one tab of
// 100.
int WrappingTabBar::flow(int width, const Metrics& m, QList<Cell>& cells) const {
    cells.resize(tabs_.size());
    if (tabs_.isEmpty())
        return 0;
    // A bar without a width yet still gets a usable row width.
    width = qMax(1, width);

    int row = 0;
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        // A tab wider than the whole row is cut to the row's width; labelLayout then shortens its
        // caption.
        const int w = qMin(naturalWidth(tabs_.at(i), m), width);
        // The test on used keeps a row from being left empty: the first tab of a row stays there
        // however wide it is.
        if (used > 0 && used + w > width) {
            ++row;
            used = 0;
        }
        cells[i] = Cell{row, used, w};
        used += w;
    }
    const int rows = row + 1;
    if (rows == 1)
        return rows;  // a single row keeps natural widths, as the classic control

    // Justify: share each row's spare width among its tabs.
    for (int first = 0; first < count();) {
        int last = first;
        int sum = 0;
        while (last < count() && cells.at(last).row == cells.at(first).row)
            sum += cells.at(last++).width;
        const int n = last - first;
        const int spare = qMax(0, width - sum);
        int x = 0;
        for (int i = first; i < last; ++i) {
            // The pixels left over from the division go to the first tabs, one each, so that the
            // row ends exactly at the width. A spare of 5 among three tabs is shared out as 2, 2
            // and 1.
            cells[i].width += spare / n + (i - first < spare % n ? 1 : 0);
            cells[i].x = x;
            x += cells.at(i).width;
        }
        first = last;
    }
    return rows;
}

// Without any tabs the result is still the height of one row. With an upper pitch of 19 and a
// bottom height of 23, three rows take 2 * 19 + 23 = 61.
int WrappingTabBar::areaHeight(int rows, const Metrics& m) {
    return qMax(0, rows - 1) * m.upperPitch + m.bottomHeight;
}

// Brings metrics_, rows_ and cells_ up to date together. The result holds for one width, so a
// resized bar is laid out again at the next query without being told.
void WrappingTabBar::ensureLayout() const {
    if (layoutValid_ && layoutWidth_ == width())
        return;
    metrics_ = metrics();
    rows_ = flow(width(), metrics_, cells_);
    layoutWidth_ = width();
    layoutValid_ = true;
}

// Call this once the tabs and current_ agree again: with the mouse inside, updateHover looks for
// the tab under it and so lays everything out at once.
void WrappingTabBar::invalidateLayout() {
    layoutValid_ = false;
    updateGeometry();
    update();
    updateHover();
}

int WrappingTabBar::rowCount() const {
    ensureLayout();
    return rows_;
}

// Measures from scratch without touching the cache, because the tab widget asks for the height
// before it gives the bar that width.
int WrappingTabBar::heightForWidth(int width) const {
    const Metrics m = metrics();
    QList<Cell> cells;
    return areaHeight(flow(width, m, cells), m);
}

// The preferred size has all tabs side by side in one row at their natural widths.
QSize WrappingTabBar::sizeHint() const {
    const Metrics m = metrics();
    int width = 0;
    for (const Tab& tab : tabs_)
        width += naturalWidth(tab, m);
    return QSize(width, areaHeight(1, m));
}

// The narrowest useful bar is as wide as its widest tab, and its height allows for all the rows
// which that width leads to.
QSize WrappingTabBar::minimumSizeHint() const {
    const Metrics m = metrics();
    int width = 0;
    for (const Tab& tab : tabs_)
        width = qMax(width, naturalWidth(tab, m));
    return QSize(width, heightForWidth(width));
}

// Turns a cell's logical row into its place on screen, counted from the top. It reads the cells
// directly, so the layout must be valid and hold at least one row.
int WrappingTabBar::visualRow(int index) const {
    // The current tab's row is the last (next to the page); the rows after it follow
    // upwards in order, wrapping round, as in the classic control.
    const int currentRow = current_ >= 0 ? cells_.at(current_).row : 0;
    // Adding rows_ before the remainder keeps the operand positive. With three rows and the
    // current tab in row 1, row 1 lands at 2, row 2 at 1 and row 0 at 0, so the screen shows 0, 2,
    // 1 from top to bottom.
    return rows_ - 1 - (cells_.at(index).row - currentRow + rows_) % rows_;
}

bool WrappingTabBar::inBottomRow(int index) const {
    return visualRow(index) == rows_ - 1;
}

QRect WrappingTabBar::tabRect(int index) const {
    if (index < 0 || index >= count())
        return {};
    ensureLayout();
    // The cell is what an unselected tab shows; the selected tab rises `shift` above it.
    const Cell& cell = cells_.at(index);
    const int v = visualRow(index);
    // With a shift of 2 and a pitch of 19, the three rows start at 2, 21 and 40. The bottom one is
    // also taller by the overlap and ends at 61 for an overlap of 2, which matches areaHeight.
    const int top = metrics_.shift + v * metrics_.upperPitch;
    const int height =
        v == rows_ - 1 ? metrics_.upperPitch + metrics_.baseOverlap : metrics_.upperPitch;
    return QRect(cell.x, top, cell.width, height);
}

// The rectangles of tabRect do not overlap, so the first hit is the one answer. The strip of
// `shift` pixels above the top row belongs to no tab and gives -1.
int WrappingTabBar::tabAt(const QPoint& pos) const {
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(pos))
            return i;
    return -1;
}

QRect WrappingTabBar::paintRect(int index) const {
    // Styles draw unselected tabs `shift` below the top of the rect they are given.
    QRect r = tabRect(index).adjusted(0, -metrics_.shift, 0, 0);
    // Rows behind reach under the row in front, which covers all but its own shift gap.
    if (!inBottomRow(index))
        r.setHeight(metrics_.shift + metrics_.upperPitch + metrics_.baseOverlap + 1);
    return r;
}

// The part of a tab left for icon and caption, inside the padding and below the top edge. It
// follows the tab's cell, not the larger rectangle handed to the style.
QRect WrappingTabBar::labelArea(int index) const {
    const QRect r = tabRect(index);
    QRect area(r.left() + metrics_.hPadding, r.top() + kTabBorder,
               r.width() - 2 * metrics_.hPadding, metrics_.labelHeight);
    // Raised with the selected tab, as the styles' own label layout does.
    if (index == current_)
        area.translate(0, -metrics_.shift / 2);
    return area;
}

// Centres icon and caption together in the label area and shortens the caption if both do not fit.
// In an area 100 wide, an icon span of 20 and a text of 40 leave 20 on the left, so the text
// begins at 40.
WrappingTabBar::Label WrappingTabBar::labelLayout(int index) const {
    const QRect area = labelArea(index);
    const Tab& tab = tabs_.at(index);
    const QFontMetrics fm = fontMetrics();
    const QSize iconSize = metrics_.iconSize;
    const int iconSpan = tab.icon.isNull() ? 0 : iconSize.width() + kIconGap;

    Label label;
    label.shownText = tab.text;
    int textW = textWidth(fm, tab.text);
    // Only the text gives way; the icon keeps its full width.
    if (iconSpan + textW > area.width()) {
        label.shownText = fm.elidedText(tab.text, Qt::ElideRight, qMax(0, area.width() - iconSpan),
                                        Qt::TextShowMnemonic);
        textW = textWidth(fm, label.shownText);
    }
    // Never starts left of the area, even when the icon alone is wider than it.
    const int left = area.left() + qMax(0, (area.width() - iconSpan - textW) / 2);
    // Without an icon the rectangle stays null, which drawTab takes as the sign to draw none.
    if (iconSpan > 0) {
        label.icon =
            QRect(QPoint(left, area.top() + (area.height() - iconSize.height()) / 2), iconSize);
    }
    label.text = QRect(left + iconSpan, area.top(), textW, area.height());
    return label;
}

// Describes one tab to the style. The call to paintRect comes before the cells are read, and
// through tabRect it also makes sure that the layout is current.
void WrappingTabBar::initStyleOption(QStyleOptionTab* option, int index) const {
    option->initFrom(this);
    // initFrom copies the focus and hover of the whole bar. Both are cleared here and set again
    // below just for the tab they apply to, or every tab would look focused.
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option->rect = paintRect(index);
    option->shape = QTabBar::RoundedNorth;
    option->text = tabs_.at(index).text;
    option->icon = tabs_.at(index).icon;
    option->iconSize = metrics_.iconSize;
    option->row = rows_ - 1 - visualRow(index);  // 0 is the front row
    option->documentMode = false;
    option->features |= QStyleOptionTab::HasFrame;

    // Position and neighbours are judged within the tab's own row, so the last tab of one row and
    // the first of the next do not count as adjacent.
    const int row = cells_.at(index).row;
    const bool first = index == 0 || cells_.at(index - 1).row != row;
    const bool last = index == count() - 1 || cells_.at(index + 1).row != row;
    option->position = first && last ? QStyleOptionTab::OnlyOneTab
                       : first       ? QStyleOptionTab::Beginning
                       : last        ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;

    option->selectedPosition = QStyleOptionTab::NotAdjacent;
    if (current_ >= 0 && cells_.at(current_).row == row) {
        if (current_ == index + 1)
            option->selectedPosition = QStyleOptionTab::NextIsSelected;
        if (current_ == index - 1)
            option->selectedPosition = QStyleOptionTab::PreviousIsSelected;
    }

    if (index == current_) {
        option->state |= QStyle::State_Selected;
        if (hasFocus())
            option->state |= QStyle::State_HasFocus;
    }
    if (index == hovered_ && isEnabled())
        option->state |= QStyle::State_MouseOver;
}

// Paints in layers: the style's tab shape, the hover accent if the style has none, the icon and
// caption, and the focus rectangle on top.
void WrappingTabBar::drawTab(QPainter& painter, int index) const {
    QStyleOptionTab opt;
    initStyleOption(&opt, index);
    QStyle* st = style();
    st->drawControl(QStyle::CE_TabBarTabShape, &opt, &painter, this);
    if ((opt.state & QStyle::State_MouseOver) && !(opt.state & QStyle::State_Selected) &&
        !styleDrawsTabHover()) {
        // Hot-tracking accent over the tab's top edge, as classic themed tabs have; it stays
        // clear of the label below.
        const QRect cell = tabRect(index);
        painter.fillRect(QRect(cell.left() + 2, cell.top(), cell.width() - 4, kTabBorder + 1),
                         opt.palette.color(QPalette::Highlight));
    }

    // The label is laid out here rather than by CE_TabBarTabLabel, whose padding is the
    // style's wide one and would not match the compact tab width.
    const Label label = labelLayout(index);
    const bool enabled = opt.state & QStyle::State_Enabled;
    if (!label.icon.isNull()) {
        QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
        if (mode == QIcon::Normal && (opt.state & QStyle::State_HasFocus))
            mode = QIcon::Active;
        const QIcon::State state = (opt.state & QStyle::State_Selected) ? QIcon::On : QIcon::Off;
        // The device pixel ratio picks a pixmap with enough pixels to stay sharp on a scaled
        // display.
        const QPixmap pixmap = opt.icon.pixmap(opt.iconSize, devicePixelRatio(), mode, state);
        st->drawItemPixmap(&painter, label.icon, Qt::AlignCenter, pixmap);
    }
    // The mnemonic's ampersand is hidden in any case; the style decides whether the letter after
    // it is underlined.
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!st->styleHint(QStyle::SH_UnderlineShortcut, &opt, this))
        flags |= Qt::TextHideMnemonic;
    st->drawItemText(&painter, label.text, flags, opt.palette, enabled, label.shownText,
                     QPalette::WindowText);

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.backgroundColor = palette().window().color();
        // Three pixels of air on either side of icon and caption, but kept two pixels inside the
        // tab's left and right edges, so that it does not run into a neighbour.
        focus.rect =
            (label.icon | label.text).adjusted(-3, 0, 3, 0) & tabRect(index).adjusted(2, 0, -2, 0);
        st->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool WrappingTabBar::styleDrawsTabHover() const {
    // Some styles (Fusion among them) draw no hover on tabs; find out once per style by
    // drawing a tab both ways.
    if (hoverProbedStyle_ == style())
        return styleDrawsTabHover_;
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.state = QStyle::State_Enabled | QStyle::State_Active;
    opt.rect = QRect(0, 0, 48, 24);
    opt.shape = QTabBar::RoundedNorth;
    opt.position = QStyleOptionTab::Middle;
    opt.features |= QStyleOptionTab::HasFrame;
    QImage plain(opt.rect.size(), QImage::Format_ARGB32_Premultiplied);
    QImage hovered = plain;
    // The order matters: the hover state is added for the second image and is not taken away
    // again, so the plain tab must be drawn first.
    for (QImage* image : {&plain, &hovered}) {
        image->fill(Qt::transparent);
        if (image == &hovered)
            opt.state |= QStyle::State_MouseOver;
        QPainter painter(image);
        style()->drawControl(QStyle::CE_TabBarTabShape, &opt, &painter, nullptr);
    }
    hoverProbedStyle_ = style();
    // Any differing pixel counts as hover drawn by the style, and drawTab then leaves its own
    // accent out.
    styleDrawsTabHover_ = plain != hovered;
    return styleDrawsTabHover_;
}

void WrappingTabBar::setHoveredIndex(int index) {
    if (index == hovered_)
        return;
    hovered_ = index;
    update();
}

// Works from the remembered mouse position, so it also gives the right tab when the tabs move
// under a resting mouse, as after a row rotation or a new layout.
void WrappingTabBar::updateHover() {
    setHoveredIndex(mouseInside_ ? tabAt(mousePos_) : -1);
}

// Notes the hover position and still hands each event to QWidget. The handlers here are noexcept,
// so an exception leaving one would end the program; the work is done inside Guarded. The result
// stays false if the block does not get as far as QWidget::event.
bool WrappingTabBar::event(QEvent* event) noexcept {
    bool handled = false;
    Guarded([&] {
        switch (event->type()) {
            case QEvent::HoverEnter:
            case QEvent::HoverMove:
                mouseInside_ = true;
                mousePos_ = static_cast<QHoverEvent*>(event)->position().toPoint();
                updateHover();
                break;
            case QEvent::HoverLeave:
                mouseInside_ = false;
                updateHover();
                break;
            default:
                break;
        }
        handled = QWidget::event(event);
    });
    return handled;
}

void WrappingTabBar::paintEvent(QPaintEvent*) noexcept {
    Guarded([&] {
        // The loop below uses rows_ and visualRow directly, and neither lays out the tabs itself.
        ensureLayout();
        QPainter painter(this);
        // Farthest row first: each row covers the lower edge of the one behind it, and the
        // selected tab, drawn last, covers the page frame's edge to join the page.
        for (int v = 0; v < rows_; ++v) {
            for (int i = 0; i < count(); ++i)
                if (i != current_ && visualRow(i) == v)
                    drawTab(painter, i);
        }
        if (current_ >= 0)
            drawTab(painter, current_);
    });
}

// The tab changes on the press, not on the release. Buttons other than the left one are ignored,
// which lets the event travel on to the parent.
void WrappingTabBar::mousePressEvent(QMouseEvent* event) noexcept {
    Guarded([&] {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        const int index = tabAt(event->position().toPoint());
        if (index >= 0)
            setCurrentIndex(index);
    });
}

void WrappingTabBar::mouseMoveEvent(QMouseEvent* event) noexcept {
    Guarded([&] {
        mouseInside_ = true;
        mousePos_ = event->position().toPoint();
        updateHover();
        QWidget::mouseMoveEvent(event);
    });
}

void WrappingTabBar::leaveEvent(QEvent* event) noexcept {
    Guarded([&] {
        mouseInside_ = false;
        updateHover();
        QWidget::leaveEvent(event);
    });
}

// Arrows stop at the first and last tab instead of wrapping round, unlike the shortcuts of the tab
// widget.
void WrappingTabBar::keyPressEvent(QKeyEvent* event) noexcept {
    Guarded([&] {
        // Arrow keys on the numeric keypad carry this modifier and should act like the others. Any
        // other modifier sends the key on to QWidget.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier || count() == 0) {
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
                break;
        }
    });
}

void WrappingTabBar::focusInEvent(QFocusEvent* event) noexcept {
    Guarded([&] {
        // The focus rectangle and the icon's active look depend on the focus, so the bar is
        // painted again.
        update();
        QWidget::focusInEvent(event);
    });
}

void WrappingTabBar::focusOutEvent(QFocusEvent* event) noexcept {
    Guarded([&] {
        update();
        QWidget::focusOutEvent(event);
    });
}

void WrappingTabBar::changeEvent(QEvent* event) noexcept {
    Guarded([&] {
        // The answer is remembered by the style's address, and a new style may be created at the
        // address of a deleted one, so the old answer has to be forgotten here.
        if (event->type() == QEvent::StyleChange)
            hoverProbedStyle_ = nullptr;
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            invalidateLayout();
        QWidget::changeEvent(event);
    });
}

// ---------------------------------------------------------------------------------------------
// WrappingTabWidget

WrappingTabWidget::WrappingTabWidget(QWidget* parent)
    : QWidget(parent), bar_(new WrappingTabBar(this)), stack_(new QStackedWidget(this)) {
    // Giving the focus to the control gives it to the bar, which handles the arrow keys.
    setFocusProxy(bar_);
    connect(bar_, &WrappingTabBar::currentChanged, this, &WrappingTabWidget::onBarCurrentChanged);
    // A page can leave the stack without removeTab, for instance by being deleted. Dropping the
    // tab from this signal covers both ways and keeps the indices in step.
    connect(stack_, &QStackedWidget::widgetRemoved, this, &WrappingTabWidget::onPageRemoved);

    // Shortcuts rather than keyPressEvent: editors such as spin boxes consume Ctrl+PageUp/Down
    // before it could propagate up to us.
    const auto addShortcut = [this](const QKeySequence& keys, int delta) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work while the focus is on the control or anywhere inside one of its pages, but
        // not elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, delta] { Guarded([this, delta] { stepTab(delta); }); });
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    // Ctrl+Shift+Tab usually arrives as Backtab; some platforms send Tab with Shift.
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

WrappingTabWidget::~WrappingTabWidget() = default;

// Returns the index of the new tab, or -1 for a null page, which adds nothing.
int WrappingTabWidget::addTab(QWidget* page, const QIcon& icon, const QString& text) {
    if (!page)
        return -1;
    // The page goes in before its tab: the first tab becomes current at once, and
    // onBarCurrentChanged then needs the page to be in the stack.
    stack_->addWidget(page);
    const int index = bar_->addTab(icon, text);
    scheduleLayout();
    return index;
}

int WrappingTabWidget::addTab(QWidget* page, const QString& text) {
    return addTab(page, QIcon(), text);
}

void WrappingTabWidget::removeTab(int index) {
    // The page is kept, as QTabWidget does; onPageRemoved drops the tab.
    if (QWidget* page = widget(index))
        stack_->removeWidget(page);
}

int WrappingTabWidget::count() const {
    return bar_->count();
}

int WrappingTabWidget::currentIndex() const {
    return bar_->currentIndex();
}

QWidget* WrappingTabWidget::currentWidget() const {
    return stack_->currentWidget();
}

QWidget* WrappingTabWidget::widget(int index) const {
    return stack_->widget(index);
}

int WrappingTabWidget::indexOf(const QWidget* page) const {
    return stack_->indexOf(const_cast<QWidget*>(page));
}

QString WrappingTabWidget::tabText(int index) const {
    return bar_->tabText(index);
}

QIcon WrappingTabWidget::tabIcon(int index) const {
    return bar_->tabIcon(index);
}

// Answers in the control's own coordinates. A null rectangle, meaning no such tab, is passed on
// untouched, as moving it would make it look like a place.
QRect WrappingTabWidget::tabRect(int index) const {
    ensureLayout();
    const QRect r = bar_->tabRect(index);
    return r.isNull() ? r : r.translated(bar_->pos());
}

int WrappingTabWidget::rowCount() const {
    ensureLayout();
    return bar_->rowCount();
}

QRect WrappingTabWidget::pageRect() const {
    ensureLayout();
    return contents_;
}

QSize WrappingTabWidget::iconSize() const {
    return bar_->iconSize();
}

// Larger icons can change both the height and the number of rows, which moves the page area too.
void WrappingTabWidget::setIconSize(const QSize& size) {
    bar_->setIconSize(size);
    scheduleLayout();
}

WrappingTabBar* WrappingTabWidget::tabBar() const {
    return bar_;
}

// Only the bar is told; its signal moves the stack, so there is one path for clicks, keys and
// calls.
void WrappingTabWidget::setCurrentIndex(int index) {
    bar_->setCurrentIndex(index);
}

// A page that is not in the stack has index -1, which the bar ignores.
void WrappingTabWidget::setCurrentWidget(QWidget* page) {
    setCurrentIndex(indexOf(page));
}

// Describes the frame for a tab strip of the given height across the full width. The bar must
// already have its geometry, because the selected tab's rectangle is read from it.
QStyleOptionTabWidgetFrame WrappingTabWidget::frameOption(int tabAreaHeight) const {
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    opt.midLineWidth = 0;
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = QSize(width(), tabAreaHeight);
    opt.tabBarRect = QRect(0, 0, width(), tabAreaHeight);
    opt.leftCornerWidgetSize = QSize(0, 0);
    opt.rightCornerWidgetSize = QSize(0, 0);
    if (currentIndex() >= 0)
        opt.selectedTabRect = bar_->tabRect(currentIndex()).translated(bar_->pos());
    return opt;
}

// Finds the style's frame widths by asking where the contents would lie in a square of 400 under a
// strip of 40. Contents from 2 to 397 across and from 42 to 397 down give a margin of 2 on each
// side, as the square's last pixel is 399.
QMargins WrappingTabWidget::frameMargins() const {
    constexpr int kProbe = 400;
    constexpr int kProbeTabs = 40;
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    opt.shape = QTabBar::RoundedNorth;
    opt.rect = QRect(0, 0, kProbe, kProbe);
    opt.tabBarSize = QSize(kProbe, kProbeTabs);
    opt.leftCornerWidgetSize = QSize(0, 0);
    opt.rightCornerWidgetSize = QSize(0, 0);
    const QRect contents = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opt, this);
    return QMargins(contents.left(), qMax(0, contents.top() - kProbeTabs),
                    opt.rect.right() - contents.right(), opt.rect.bottom() - contents.bottom());
}

// Each step feeds the next: the width gives the bar's height, the placed bar gives the frame
// option, and this gives the pane and the contents rectangle for the stack.
void WrappingTabWidget::relayout() {
    const int area = bar_->heightForWidth(width());
    bar_->setGeometry(0, 0, width(), area);
    const QStyleOptionTabWidgetFrame opt = frameOption(area);
    pane_ = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &opt, this);
    contents_ = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opt, this);
    stack_->setGeometry(contents_);
    // The stack sizes only its current page; callers lay out every page from its geometry.
    for (int i = 0; i < stack_->count(); ++i)
        stack_->widget(i)->setGeometry(stack_->rect());
    // Remembered so that ensureLayout can tell when the size has changed since.
    laidOutWidth_ = width();
    laidOutHeight_ = height();
    layoutDirty_ = false;
    update();
}

void WrappingTabWidget::scheduleLayout() {
    // While hidden, the layout waits for the showing or for a query: building the window adds
    // ten tabs, and each would otherwise measure them all again.
    layoutDirty_ = true;
    if (isVisible())
        relayout();
}

// Const queries call this, and the layout is a cache in their eyes, hence the const_cast.
void WrappingTabWidget::ensureLayout() const {
    // Geometry set while hidden arrives without a resize event.
    if (layoutDirty_ || laidOutWidth_ != width() || laidOutHeight_ != height())
        const_cast<WrappingTabWidget*>(this)->relayout();
}

// The width fits the page with its margins or the widest tab, whichever is larger. The height is
// then taken for that width, since a narrower control needs more rows of tabs.
QSize WrappingTabWidget::sizeHint() const {
    ensurePolished();
    const QMargins m = frameMargins();
    // An empty stack can report an invalid size of -1; raising it to zero keeps it out of the
    // sums.
    const QSize page = stack_->sizeHint().expandedTo(QSize(0, 0));
    const int width = qMax(page.width() + m.left() + m.right(), bar_->minimumSizeHint().width());
    return QSize(width, bar_->heightForWidth(width) + page.height() + m.top() + m.bottom());
}

// As sizeHint, but from the smallest size of the pages.
QSize WrappingTabWidget::minimumSizeHint() const {
    ensurePolished();
    const QMargins m = frameMargins();
    const QSize page = stack_->minimumSizeHint().expandedTo(QSize(0, 0));
    const int width = qMax(page.width() + m.left() + m.right(), bar_->minimumSizeHint().width());
    return QSize(width, bar_->heightForWidth(width) + page.height() + m.top() + m.bottom());
}

// Moves to the next or previous tab and wraps round at the ends. Focus inside the old page moves
// to the first field of the new one; focus on the bar stays there.
void WrappingTabWidget::stepTab(int delta) {
    const int n = count();
    if (n < 2)
        return;
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* oldPage = currentWidget();
    // Found out before the switch, because hiding the old page takes the focus away from its
    // fields.
    const bool focusInPage = focus && oldPage && (focus == oldPage || oldPage->isAncestorOf(focus));
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: with ten tabs, stepping back from 0 gives -1, then 9.
    setCurrentIndex(((currentIndex() + delta) % n + n) % n);
    if (focusInPage)
        focusFirstField(currentWidget());
}

void WrappingTabWidget::focusFirstField(QWidget* page) {
    if (!page)
        return;
    // The window's focus chain is the Tab order, so its first widget inside the page is the
    // page's first field.
    QWidget* const start = page->window();
    // The focus chain is a ring, so the walk ends when it comes back to the window.
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        // Visibility is asked relative to the page, so the answer does not depend on the window
        // being on screen. A widget with a focus proxy is passed over, as it would hand the focus
        // elsewhere.
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            w->isEnabled() && w->isVisibleTo(page) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // Nothing to type into: keep the focus in the control rather than on a hidden page.
    bar_->setFocus(Qt::TabFocusReason);
}

void WrappingTabWidget::onBarCurrentChanged(int index) noexcept {
    Guarded([&] {
        // The stack switches before the signal goes out, so a listener that asks for currentWidget
        // gets the new page. An index of -1 means that no tab is left and there is nothing to
        // show.
        if (index >= 0)
            stack_->setCurrentIndex(index);
        update();  // the frame may depend on where the selected tab is
        emit currentChanged(index);
    });
}

void WrappingTabWidget::onPageRemoved(int index) noexcept {
    Guarded([&] {
        // The stack's index is also the tab's index. If the current tab changes with this, the
        // bar's signal brings the stack to the matching page.
        bar_->removeTab(index);
        scheduleLayout();
    });
}

bool WrappingTabWidget::event(QEvent* event) noexcept {
    bool handled = false;
    Guarded([&] {
        // The children are placed by hand, so a change in their size hints, such as the bar's
        // after invalidateLayout, arrives as this request and has to be answered here.
        if (event->type() == QEvent::LayoutRequest)
            scheduleLayout();
        handled = QWidget::event(event);
    });
    return handled;
}

void WrappingTabWidget::paintEvent(QPaintEvent*) noexcept {
    Guarded([&] {
        ensureLayout();
        QPainter painter(this);
        QStyleOptionTabWidgetFrame opt = frameOption(bar_->height());
        // frameOption leaves the rectangle of the whole control in place, but the style must draw
        // the frame around the pane below the tabs.
        opt.rect = pane_;
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &painter, this);
    });
}

void WrappingTabWidget::resizeEvent(QResizeEvent* event) noexcept {
    Guarded([&] {
        relayout();
        QWidget::resizeEvent(event);
    });
}

void WrappingTabWidget::showEvent(QShowEvent* event) noexcept {
    Guarded([&] {
        // Does the work that scheduleLayout put off while the control was hidden, before the first
        // painting.
        ensureLayout();
        QWidget::showEvent(event);
    });
}

void WrappingTabWidget::changeEvent(QEvent* event) noexcept {
    Guarded([&] {
        if (event->type() == QEvent::StyleChange) {
            // setStyle() does not reach children, but the tab rows must be measured and drawn
            // by the same style as the frame they join.
            if (bar_->style() != style())
                bar_->setStyle(testAttribute(Qt::WA_SetStyle) ? style() : nullptr);
        }
        // The bar measures its tabs again by itself, but its height and the page area below it are
        // set by this control.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            scheduleLayout();
        QWidget::changeEvent(event);
    });
}

}  // namespace kvarilan::ui
