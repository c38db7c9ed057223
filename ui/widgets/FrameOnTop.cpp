#include "widgets/FrameOnTop.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kvarilan::ui {
namespace {

// Assistive technology is told the frame is not there to be seen: the area it draws for is, with
// its own role and name, and an unnamed object beside it would only be one more stop for a
// screen reader.
class FrameOnTopAccessible : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface* FrameOnTopInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(FrameOnTop::staticMetaObject.className()) &&
        object->isWidgetType())
        return new FrameOnTopAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

FrameOnTop::FrameOnTop(QFrame* framed) : QWidget(framed->parentWidget()), framed_(framed) {
    static const bool told = (QAccessible::installFactory(FrameOnTopInterface), true);
    Q_UNUSED(told);
    setObjectName(framed->objectName() + QStringLiteral("Frame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    framed->installEventFilter(this);
    follow();
}

void FrameOnTop::follow() {
    setGeometry(framed_->geometry().adjusted(-1, -1, 1, 1));
    setVisible(framed_->isVisibleTo(parentWidget()));
    raise();
    update();
}

bool FrameOnTop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != framed_)
        return false;
    switch (event->type()) {
        case QEvent::Paint:
            // The area paints nothing but its frame, drawn here instead.
            update();
            return true;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
    }
    return false;
}

// As QFrame draws a styled panel, for the area, one point in.
void FrameOnTop::paintEvent(QPaintEvent*) {
    QStyleOptionFrame option;
    option.initFrom(framed_);
    option.frameShape = framed_->frameShape();
    option.rect = framed_->frameRect();
    option.lineWidth = framed_->lineWidth();
    option.midLineWidth = framed_->midLineWidth();
    if (framed_->frameShadow() == QFrame::Sunken)
        option.state |= QStyle::State_Sunken;
    else if (framed_->frameShadow() == QFrame::Raised)
        option.state |= QStyle::State_Raised;
    QPainter painter(this);
    painter.translate(framed_->pos() - pos());
    framed_->style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, framed_);
}

}  // namespace kvarilan::ui
