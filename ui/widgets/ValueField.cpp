#include "widgets/ValueField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "look/Colours.h"

namespace kvarilan::ui {

ValueField::ValueField(UnitCode code, QWidget* parent) : QLineEdit(parent), code_(code) {
    setObjectName(QStringLiteral("Edit%1").arg(code));
    // A drop would change the text of a field without focus, which converts nothing.
    setAcceptDrops(false);
    // Before anyone else hears of the new text, so that it is laid out in the field's own font.
    connect(this, &QLineEdit::textChanged, this, &ValueField::takeOwnFont);
}

// A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
void ValueField::setFontOnceFilled(const QFont& font, const QFont& whileEmpty) {
    waitingFont_.reset();
    if (!text().isEmpty()) {
        setFont(font);
        return;
    }
    waitingFont_ = font;
    setFont(whileEmpty);
}

void ValueField::takeOwnFont() {
    if (!waitingFont_)
        return;
    setFont(*waitingFont_);
    waitingFont_.reset();
}

// Qt has no invalid-entry state for assistive technology: the description says it, and setting
// it sends the event that makes a screen reader speak the change. The name stays the unit's.
void ValueField::setInvalid(bool invalid) {
    if (invalid == invalid_)
        return;
    invalid_ = invalid;
    showColour();
    setAccessibleDescription(invalid ? QStringLiteral("Не число") : QString());
}

// The red in the tint the palette asks for, or the palette's own text colour, on the
// application palette's base. A field never marked keeps inheriting its colours where that is
// the base it inherits: Qt's GTK theme (Qt 6.5 on) gives line edits a base of their own, GTK's
// window grey, that reads as a disabled field on the white page.
void ValueField::showColour() {
    const QPalette application = QApplication::palette();
    if (testAttribute(Qt::WA_SetPalette) ||
        QApplication::palette(this).color(QPalette::Base) != application.color(QPalette::Base)) {
        SetColours(this, QPalette::Base,
                   {application.color(QPalette::Active, QPalette::Base),
                    application.color(QPalette::Disabled, QPalette::Base),
                    application.color(QPalette::Inactive, QPalette::Base)});
    }
    if (!invalid_ && !testAttribute(Qt::WA_SetPalette))
        return;
    if (invalid_) {
        SetColours(this, QPalette::Text, InkTable::Current().colours(Ink::NotANumber));
        return;
    }
    const QPalette palette = QApplication::palette(this);
    SetColours(this, QPalette::Text,
               {palette.color(QPalette::Active, QPalette::Text),
                palette.color(QPalette::Disabled, QPalette::Text),
                palette.color(QPalette::Inactive, QPalette::Text)});
}

// Text being composed shows before it changes the field's text.
void ValueField::inputMethodEvent(QInputMethodEvent* event) {
    takeOwnFont();
    QLineEdit::inputMethodEvent(event);
}

// Qt's fields type the letter of Alt and a letter; here Alt with a letter is a command, as in
// the desktops' own programs, and types nothing. AltGr types: on X11 it is a key of its own, not
// Alt, and on Windows it comes as Ctrl and Alt together.
void ValueField::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
        !event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ValueField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
        case Qt::MouseFocusReason:
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:  // back from the menu bar, as it was left
            break;
        default:
            selectAll();
    }
}

}  // namespace kvarilan::ui
