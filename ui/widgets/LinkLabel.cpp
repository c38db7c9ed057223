#include "widgets/LinkLabel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace kvarilan::ui {
namespace {

// A QLabel is static text to assistive technology, which would neither call it a link nor offer
// a way to follow it.
class LinkLabelAccessible : public QAccessibleWidget {
  public:
    explicit LinkLabelAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && link()->accessibleName().isEmpty())
            return link()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            link()->click();
        else
            QAccessibleWidget::doAction(name);
    }

  private:
    LinkLabel* link() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* AccessibleLinkLabel(const QString& key, QObject* object) {
    if (key != QLatin1String(LinkLabel::staticMetaObject.className()))
        return nullptr;
    return new LinkLabelAccessible(static_cast<LinkLabel*>(object));
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&AccessibleLinkLabel);
        return true;
    }();
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
}

// A label that takes the focus lays its text out in a document of its own, even while its
// window is hidden (when the main window is shown, its hidden dialogs are polished too); so the
// focus waits for the font.
void LinkLabel::setLinkFont(const QFont& font) {
    setFont(font);
    setFocusPolicy(Qt::TabFocus);
    // Setting the text again builds that document, in the link's font.
    const QString shown = text();
    setText(QString());
    setText(shown);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            click();
            break;
        default:
            QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace kvarilan::ui
