#include "look/Fonts.h"

#include <QApplication>
#include <optional>

namespace kvarilan::ui {
namespace {

// The sizes the windows were drawn for, in pixels.
constexpr int kMainWindowPixels = 11;
constexpr int kPrefixesWindowPixels = 11;
constexpr int kAboutWindowPixels = 10;
constexpr int kAboutTitlePixels = 15;  // bold
constexpr int kAboutLinkPixels = 12;   // bold, underlined

// Every font of the windows is the desktop's sans-serif. The application's own font says so too,
// since Qt's line edits first lay out with it: Qt then works out one list of fallback fonts for
// the two, not one each.
QFont DesktopSansSerif() {
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The desktop's font, which Qt's popups show in: windows of Qt's own that name no font.
std::optional<QFont>& PopupFont() {
    static std::optional<QFont> font;
    return font;
}

}  // namespace

void SetApplicationFont(bool freeType) {
    QFont font = DesktopSansSerif();
    // Windows desktops scale by 125 and 150 % too. Through a scale Qt's FreeType engine draws
    // glyphs unhinted, at places laid out at 100 %: by widths hinted at 100 % and then scaled,
    // letters would stand unevenly apart, and synthesized bold is lost at 200 %. Hinted
    // vertically only, places come from the face's own widths at every scale, and text at 100 %
    // keeps crisp horizontal lines.
    if (freeType)
        font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
    PopupFont() = font;
    // Each window names its font, so the application's own is free to be the main window's,
    // loaded for its menus and tabs anyway: Qt's line edits first lay out with the application's
    // font, and any other would be one more font loaded before the window first shows.
    // A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
    QApplication::setFont(MainWindowFont());
    KeepPopupFonts();
}

void KeepPopupFonts() {
    if (!PopupFont())
        return;
    for (const char* popup : {"QMenu", "QTipLabel", "QMessageBox"})
        QApplication::setFont(*PopupFont(), popup);
}

QFont PixelFont(int pixels, bool bold, int stretch) {
    QFont font = DesktopSansSerif();
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStretch(stretch);
    // Set, though empty, so that a child does not inherit its parent's face: fields inside a
    // group box whose caption face is "Bold" would show bold.
    font.setStyleName(QString());
    return font;
}

QFont MainWindowFont() {
    return PixelFont(kMainWindowPixels);
}

QFont PrefixesWindowFont() {
    return PixelFont(kPrefixesWindowPixels);
}

QFont AboutWindowFont() {
    return PixelFont(kAboutWindowPixels);
}

QFont AboutTitleFont() {
    return PixelFont(kAboutTitlePixels, true);
}

QFont AboutLinkFont() {
    QFont font = PixelFont(kAboutLinkPixels, true);
    font.setUnderline(true);
    return font;
}

QFont FieldFont() {
    return PixelFont(kPagePixels);
}

}  // namespace kvarilan::ui
