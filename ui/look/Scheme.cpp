#include "look/Scheme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleHints>
#include <optional>
#include <utility>

#include "look/Colours.h"
#include "look/Fonts.h"

namespace kvarilan::ui {
namespace {

// What Qt's platform theme heard of the desktop's preference (Qt 6.5 on): dark or not; nothing
// where it does not hear the desktop.
std::optional<bool> ThemeHeardDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    return std::nullopt;
}

}  // namespace

bool Scheme::ChoosesPalette() {
    const QPalette current = QApplication::palette();
    return IsStylesOwnPalette(current) || current == DarkFusionPalette() ||
           (ThemeHeardDark().value_or(false) && IsLightPalette(current));
}

bool Scheme::MayChoosePalette() {
    return ChoosesPalette() || ThemeHeardDark().has_value();
}

Scheme::Shown Scheme::show(bool dark) {
    if (!ChoosesPalette())
        return Shown::Kept;
    const QString fusion = QStringLiteral("fusion");
    if (dark) {
        if (QApplication::style()->name() != fusion) {
            nativeStyle_ = QApplication::style()->name();
            QApplication::setStyle(fusion);
            KeepPopupFonts();
        }
        QApplication::setPalette(DarkFusionPalette());
        return Shown::Dark;
    }
    if (!IsStylesOwnPalette(QApplication::palette())) {
        if (!nativeStyle_.isEmpty()) {
            QApplication::setStyle(std::exchange(nativeStyle_, QString()));
            KeepPopupFonts();
        }
        QApplication::setPalette(QPalette());  // back to what the style and platform give
    }
    return Shown::Given;
}

}  // namespace kvarilan::ui
