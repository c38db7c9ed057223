#include "look/Scheme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleHints>
#include <utility>

#include "look/Colours.h"
#include "look/Fonts.h"

namespace kvarilan::ui {
namespace {

// Whether Qt's platform theme hears the desktop's preference (Qt 6.5 on), and what it heard.
bool ThemeHearsDesktop() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QGuiApplication::styleHints()->colorScheme() != Qt::ColorScheme::Unknown;
#else
    return false;
#endif
}

bool ThemeSaysDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark;
#else
    return false;
#endif
}

}  // namespace

bool Scheme::ChoosesPalette() {
    const QPalette current = QApplication::palette();
    return IsStylesOwnPalette(current) || current == DarkFusionPalette() ||
           (ThemeSaysDark() && IsLightPalette(current));
}

bool Scheme::MayChoosePalette() {
    return ChoosesPalette() || ThemeHearsDesktop();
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
