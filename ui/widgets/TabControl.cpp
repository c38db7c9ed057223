/*
 * Joins a strip of tabs to a stack of pages and draws the frame behind them. The strip holds the
 * current index: a change there comes back through its signal to showPage, which switches the
 * stack and passes the signal on. Tabs and pages are matched by index alone, so they must be added
 * in step. resizeEvent computes the geometry and keeps the pane that paintEvent draws.
 */
#include "widgets/TabControl.h"

#include <QApplication>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace kvarilan::ui {

TabControl::TabControl(QWidget* parent)
    : QWidget(parent), strip_(new TabStrip(this)), stack_(new QStackedWidget(this)) {
    setFocusProxy(strip_);
    connect(strip_, &TabStrip::currentChanged, this, &TabControl::showPage);
    // Shortcuts rather than key events, which the focused field would see first.
    const auto addShortcut = [this](const QKeySequence& keys, int delta) {
        auto* shortcut = new QShortcut(keys, this);
        // Active while the focus is on this control or anywhere inside its pages.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, delta] { step(delta); });
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    // Ctrl+Shift+Tab usually arrives as Backtab; some platforms send Tab with Shift.
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

void TabControl::addTab(QWidget* page, const QIcon& picture, const QString& caption) {
    stack_->addWidget(page);
    // The strip makes its first tab current without a signal; the stack shows its first page by
    // itself, so the two agree.
    strip_->addTab(picture, caption);
}

QWidget* TabControl::widget(int index) const {
    return stack_->widget(index);
}

void TabControl::showPage(int index) {
    stack_->setCurrentIndex(index);
    update();  // the frame may follow the current tab
    emit currentChanged(index);
}

void TabControl::step(int delta) {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* page = stack_->currentWidget();
    // Taken before the switch, since hiding the old page can move the focus out of it.
    const bool focusInPage = focus && (focus == page || page->isAncestorOf(focus));
    // Adding count() keeps the remainder from going negative: with 5 tabs, -1 from tab 0 gives (0
    // - 1 + 5) % 5 = 4.
    setCurrentIndex((currentIndex() + delta + count()) % count());
    if (!focusInPage)
        return;
    // The window's focus chain is the Tab order: its first widget in the page is the first field.
    page = stack_->currentWidget();
    QWidget* const start = window();
    // The chain is a ring, so coming back to the window ends the search.
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(page)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // The page has no field to take the focus, so the strip does.
    strip_->setFocus(Qt::TabFocusReason);
}

QStyleOptionTabWidgetFrame TabControl::frameOption() const {
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = strip_->size();
    option.tabBarRect = strip_->geometry();
    option.selectedTabRect = strip_->tabRect(currentIndex());
    option.leftCornerWidgetSize = QSize(0, 0);
    option.rightCornerWidgetSize = QSize(0, 0);
    return option;
}

void TabControl::resizeEvent(QResizeEvent* event) {
    // The strip's height depends on how its rows wrap at this width, and frameOption reads the
    // resulting geometry, so this comes first.
    strip_->setGeometry(0, 0, width(), strip_->layOut(width()));
    const QStyleOptionTabWidgetFrame option = frameOption();
    pane_ = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    stack_->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this));
    // The stack sizes only the page on top; every page has the same place.
    for (int i = 0; i < stack_->count(); ++i)
        stack_->widget(i)->setGeometry(stack_->rect());
    QWidget::resizeEvent(event);
}

void TabControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option = frameOption();
    // The frame covers the pane only, not the whole widget that initFrom put here.
    option.rect = pane_;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

}  // namespace kvarilan::ui
