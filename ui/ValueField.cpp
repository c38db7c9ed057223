#include "ValueField.h"

#include <QApplication>
#include <QFocusEvent>

#include "Colours.h"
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
    showColour();
}

// The red in the tint the palette asks for, or the palette's own text colour.
void ValueField::showColour() {
    const QPalette palette = QApplication::palette(this);
    SetColor(this, QPalette::Text,
             invalid_ ? InkColour(Ink::NotANumber, palette) : palette.color(QPalette::Text));
}

// A new palette brings a new red and a new normal colour. Setting it sends another
// PaletteChange, which finds the colour already in place.
void ValueField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && testAttribute(Qt::WA_SetPalette))
        showColour();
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
