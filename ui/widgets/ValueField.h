#pragma once

#include <QLineEdit>
#include <optional>

#include "kvarilan/unitcode.h"

namespace kvarilan::ui {

// A unit's value field, Edit<code>. Focus that does not come from a mouse click selects the
// whole text, so typing replaces it.
class ValueField : public QLineEdit {
    Q_OBJECT

  public:
    ValueField(UnitCode code, QWidget* parent);

    UnitCode code() const { return code_; }

    // Red text marks a text that is not a number, and the accessible description tells it
    // without the colour; results written into the field keep both.
    void setInvalid(bool invalid);
    bool isInvalid() const { return invalid_; }

    // Shows the state in the colours of the palette now in force.
    void showColour();

    // The field's font, taken once the field first holds text (typed, pasted, composed or
    // written); until then it shows in `whileEmpty`, a font of the same face and size. An empty
    // field draws nothing of its font but the caret, as high and at the same place in either,
    // so a font already loaded for the labels saves loading this one before the window first
    // shows.
    void setFontOnceFilled(const QFont& font, const QFont& whileEmpty);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void takeOwnFont();

    UnitCode code_;
    bool invalid_ = false;
    std::optional<QFont> waitingFont_;  // its own, until it first holds text
};

}  // namespace kvarilan::ui
