#include "ValueField.h"

#include <QApplication>
#include <QFocusEvent>

#include "Style.h"

namespace kvarilan::ui {

ValueField::ValueField(UnitCode code, QWidget* parent) : QLineEdit(parent), code_(code) {
    setObjectName(QStringLiteral("Edit%1").arg(code));
    // A drop would change the text of a field without focus, which converts nothing.
    setAcceptDrops(false);
}

void ValueField::setInvalid(bool invalid) {
    if (invalid == invalid_)
        return;
    invalid_ = invalid;
    SetColor(this, QPalette::Text,
             invalid ? kRed : QApplication::palette(this).color(QPalette::Text));
}

void ValueField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
        case Qt::MouseFocusReason:
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        default:
            selectAll();
    }
}

}  // namespace kvarilan::ui
