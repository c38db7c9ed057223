#include "look/Scheme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <utility>

#include "look/Colours.h"
#include "look/Fonts.h"

namespace kvarilan::ui {

bool Scheme::ChoosesPalette() {
    const QPalette current = QApplication::palette();
    return IsStylesOwnPalette(current) || current == DarkFusionPalette();
}

void Scheme::show(bool dark) {
    if (!ChoosesPalette())
        return;
    const QString fusion = QStringLiteral("fusion");
    if (dark) {
        if (QApplication::style()->name() != fusion) {
            nativeStyle_ = QApplication::style()->name();
            QApplication::setStyle(fusion);
            KeepPopupFonts();
        }
        QApplication::setPalette(DarkFusionPalette());
    } else if (!IsStylesOwnPalette(QApplication::palette())) {
        if (!nativeStyle_.isEmpty()) {
            QApplication::setStyle(std::exchange(nativeStyle_, QString()));
            KeepPopupFonts();
        }
        QApplication::setPalette(QPalette());  // back to what the style and platform give
    }
}

}  // namespace kvarilan::ui
