// What assistive technology sees of the tab strip: a page tab list whose tabs carry their
// captions, tell which is current, and can be pressed.
#include <QAccessibleWidget>

#include "widgets/TabStrip.h"

namespace kvarilan::ui {
namespace {

// One tab for assistive technology: its caption, whether it is current, and a press action.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TabAccessible(TabStrip* strip, int index) : strip_(strip), index_(index) {}

    bool isValid() const override { return true; }
    // A tab is no QObject of its own, so it can't be looked up by object; the strip's interface
    // registers it and keeps its id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return strip_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(strip_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? strip_->caption(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const QRect cell = strip_->tabRect(index_);
        // The cell is in the strip's coordinates, while assistive technology expects screen ones:
        // a cell at (40, 0) in a strip whose corner is at (100, 200) is reported at (140, 200),
        // size unchanged.
        return QRect(strip_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        state.selected = index_ == strip_->currentIndex();
        // The keyboard focus belongs to the strip as a whole, so the current tab reports it on the
        // strip's behalf, in step with focusChild().
        state.focused = state.selected && strip_->hasFocus();
        state.disabled = !strip_->isEnabled();
        state.invisible = !strip_->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast must come before the conversion to void*: the action interface is the second
        // base, and its address differs from that of the whole object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction())
            strip_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    TabStrip* strip_;  // outlives this: its interface deletes the tabs
    int index_;
};

// Presents the strip as the parent of its tabs, creating their interfaces on demand. A position in
// tabs_ is the tab's index, which holds because TabStrip only offers adding tabs.
class TabStripAccessible : public QAccessibleWidget {
  public:
    explicit TabStripAccessible(TabStrip* strip)
        : QAccessibleWidget(strip, QAccessible::PageTabList) {}
    ~TabStripAccessible() override {
        for (const QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return strip()->count(); }
    QAccessibleInterface* child(int index) const override {
        // Also catches the -1 that focusChild() passes on while no tab is current.
        if (index < 0 || index >= strip()->count())
            return nullptr;
        // Registered once per tab, so that assistive tools keep the same object for it.
        while (tabs_.size() <= index) {
            // Fills every gap up to the index, so a first request for tab 3 registers tabs 0 to 3,
            // each taking the list's size as its index.
            tabs_.append(QAccessible::registerAccessibleInterface(
                new TabAccessible(strip(), int(tabs_.size()))));
        }
        return QAccessible::accessibleInterface(tabs_[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < tabs_.size(); ++i) {
            // Compares only tabs already registered; looking one up here creates nothing.
            if (QAccessible::accessibleInterface(tabs_[i]) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return child(strip()->tabAt(strip()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override {
        return strip()->hasFocus() ? child(strip()->currentIndex()) : nullptr;
    }

  private:
    TabStrip* strip() const { return static_cast<TabStrip*>(widget()); }

    // Mutable because the const child() appends to it. The registered interfaces stay until the
    // destructor deletes them by id.
    mutable QList<QAccessible::Id> tabs_;
};

}  // namespace

QAccessibleInterface* AccessibleTabStrip(const QString& key, QObject* object) {
    // The key is a class name including its namespaces; null for other classes lets Qt go on to
    // other factories.
    if (key != QLatin1String(TabStrip::staticMetaObject.className()))
        return nullptr;
    return new TabStripAccessible(static_cast<TabStrip*>(object));
}

}  // namespace kvarilan::ui
