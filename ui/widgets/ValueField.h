#pragma once

#include <QLineEdit>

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

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    UnitCode code_;
    bool invalid_ = false;
};

}  // namespace kvarilan::ui
