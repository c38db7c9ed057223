/*
 * Switches the application between a dark Fusion palette and the style's own, as the desktop's
 * preference asks. Each call first compares the current palette with those two and leaves any
 * other alone. The name of a replaced style is kept between calls, so that a later one can bring
 * it back.
 */
#include "platform/DesktopScheme.h"

#include <QApplication>
#include <QStyle>
#include <utility>

#include "look/Colours.h"
#include "look/Fonts.h"

namespace kvarilan::ui {

QPalette DarkFusionPalette() {
    const QColor window(0x32, 0x32, 0x32);
    const QColor text(0xf0, 0xf0, 0xf0);
    const QColor disabledText(0x7f, 0x7f, 0x7f);
    // The arguments are, in order, window text, button, light, dark, mid, text, bright text, base
    // and window.
    QPalette palette(text, window, window.lighter(150), window.darker(150), window.darker(120),
                     text, Qt::white, QColor(0x24, 0x24, 0x24), window);
    palette.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2c));
    palette.setColor(QPalette::Midlight, window.lighter(120));
    palette.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xee));
    palette.setColor(QPalette::LinkVisited, QColor(0xb4, 0x8c, 0xee));
    palette.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

void ApplyDesktopScheme(DesktopScheme scheme) {
    const QPalette current = QApplication::palette();
    // Built afresh on each call and compared by value, so it must come out the same every time to
    // be recognised.
    const QPalette dark = DarkFusionPalette();
    const bool stylesOwn = IsStylesOwnPalette(current);
    if (!stylesOwn && !(current == dark))
        return;
    // The dark palette is Fusion's: a native style (Windows') draws its own light controls
    // whatever the palette says, so it gives way to Fusion while dark and comes back after.
    static QString nativeStyle;
    const QString fusion = QStringLiteral("fusion");
    if (scheme == DesktopScheme::PreferDark) {
        if (QApplication::style()->name() != fusion) {
            // Read before setStyle() replaces the style. Where Fusion already runs, the name stays
            // empty and the way back changes only the palette.
            nativeStyle = QApplication::style()->name();
            QApplication::setStyle(fusion);
            KeepPopupFonts();
        }
        QApplication::setPalette(dark);
    } else if (!stylesOwn) {
        if (!nativeStyle.isEmpty()) {
            // The exchange empties the name as it is used, so the next switch to dark starts
            // without an old one.
            QApplication::setStyle(std::exchange(nativeStyle, QString()));
            KeepPopupFonts();
        }
        QApplication::setPalette(QPalette());  // back to what the style and platform give
    }
}

}  // namespace kvarilan::ui
