#include "widgets/MenuBarKeys.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTimer>

namespace kvarilan::ui {
namespace {

// The program's style, but for Alt, which it lets reach the bar, and the bar's current menu,
// which it shows while the keyboard is in the bar as it shows a menu being opened.
class KeyboardBarStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && (option->state & State_Selected) && widget &&
            widget->hasFocus()) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem current(*item);
                current.state |= State_Sunken;
                QProxyStyle::drawControl(element, &current, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Whether the style draws a bar's menu title marked current (as the bar marks it while the
// keyboard is in it) otherwise than unmarked.
bool ShowsCurrent(const QStyle& style, const QMenuBar& bar) {
    QStyleOptionMenuItem item;
    item.initFrom(&bar);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = QStringLiteral("M");
    item.rect = QRect(0, 0, 24, bar.fontMetrics().height() + 8);
    item.state |= QStyle::State_Enabled;
    auto drawn = [&](const QStyleOptionMenuItem& option) {
        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        style.drawControl(QStyle::CE_MenuBarItem, &option, &painter, &bar);
        return image;
    };
    QStyleOptionMenuItem current(item);
    current.state |= QStyle::State_Selected | QStyle::State_HasFocus;
    return drawn(item) != drawn(current);
}

}  // namespace

MenuBarKeys::MenuBarKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {
    // After the bar's own filter on the window, so that this one hears each key first.
    bar->window()->installEventFilter(this);
    for (QAction* title : bar->actions()) {
        if (QMenu* menu = title->menu())
            menu->installEventFilter(this);
    }
}

// Before the bar hears Alt: its style must let it, and show where the keyboard is.
void MenuBarKeys::offerAltNavigation() {
    if (style_)
        return;
    QStyle* program = QApplication::style();
    if (program->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, bar_) &&
        ShowsCurrent(*program, *bar_))
        return;
    QStyle* same = QStyleFactory::create(program->name());
    if (!same)
        return;
    style_ = new KeyboardBarStyle(same);
    style_->setParent(bar_);
    bar_->setStyle(style_);
}

// A menu reached by F10 closes on Esc without putting the keyboard in the bar, as Qt's menu
// does, so the focus stays in the field; moving to the next menu keeps it so.
bool MenuBarKeys::menuEvent(QMenu* menu, QEvent* event) {
    if (!fromF10_)
        return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        fromF10_ = false;
        menu->hide();
        return true;
    }
    if (event->type() == QEvent::Hide) {
        // Whether another of the bar's menus opened in its place shows once the event is done.
        QTimer::singleShot(0, this,
                           [this] { fromF10_ = fromF10_ && QApplication::activePopupWidget(); });
    }
    return false;
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (auto* menu = qobject_cast<QMenu*>(watched))
        return menuEvent(menu, event);
    if (watched != bar_->window())
        return false;
    switch (event->type()) {
        case QEvent::ShortcutOverride: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier)
                offerAltNavigation();
            break;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier ||
                bar_->actions().isEmpty())
                break;
            bar_->setActiveAction(bar_->actions().constFirst());
            fromF10_ = true;
            event->accept();
            return true;
        }
        case QEvent::StyleChange:
            // The program's style changed: the bar takes it as it is, until Alt comes again.
            if (style_) {
                bar_->setStyle(nullptr);
                style_->deleteLater();
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace kvarilan::ui
