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

QString& WindowsFace() {
    static QString family;
    return family;
}

// Every font of the windows is the desktop's sans-serif. The application's own font says so too,
// since Qt's line edits first lay out with it: Qt then works out one list of fallback fonts for
// the two, not one each.
QFont DesktopSansSerif() {
    QFont font = QApplication::font();
    if (!WindowsFace().isEmpty())
        font.setFamily(WindowsFace());
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The desktop's font, which Qt's tooltips and message boxes show in: windows of Qt's own that
// name no font.
std::optional<QFont>& PopupFont() {
    static std::optional<QFont> font;
    return font;
}

bool& Hinted() {
    static bool hinted = false;
    return hinted;
}

std::optional<QFont>& OwnFont() {
    static std::optional<QFont> font;
    return font;
}

bool& Setting() {
    static bool setting = false;
    return setting;
}

// The desktop's font for the popups, the main window's as the application's own.
void TakeDesktopFont(QFont font) {
    font.setStyleHint(QFont::SansSerif);
    // Windows desktops scale by 125 and 150 % too. Through a scale Qt's FreeType engine draws
    // glyphs unhinted, at places laid out at 100 %: by widths hinted at 100 % and then scaled,
    // letters would stand unevenly apart, and synthesized bold is lost at 200 %. Hinted
    // vertically only, places come from the face's own widths at every scale, and text at 100 %
    // keeps crisp horizontal lines.
    if (Hinted())
        font.setHintingPreference(QFont::PreferVerticalHinting);
    Setting() = true;
    QApplication::setFont(font);
    PopupFont() = font;
    // Each window names its font, so the application's own is free to be the main window's,
    // loaded for its menus and tabs anyway: Qt's line edits first lay out with the application's
    // font, and any other would be one more font loaded before the window first shows.
    // A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
    OwnFont() = MainWindowFont();
    QApplication::setFont(*OwnFont());
    Setting() = false;
    KeepPopupFonts();
}

}  // namespace

void SetWindowsFace(const QString& family) {
    WindowsFace() = family;
}

void SetApplicationFont(bool freeType) {
    Hinted() = freeType;
    TakeDesktopFont(QApplication::font());
}

void ApplicationFontChanged() {
    if (!OwnFont() || Setting() || QApplication::font() == *OwnFont())
        return;
    TakeDesktopFont(QApplication::font());
    // Told while QApplication::setFont() is under way, which drops the fonts of kinds of widgets
    // only afterwards.
    QMetaObject::invokeMethod(qApp, &KeepPopupFonts, Qt::QueuedConnection);
}

void KeepPopupFonts() {
    if (!PopupFont())
        return;
    for (const char* popup : {"QTipLabel", "QMessageBox"})
        QApplication::setFont(*PopupFont(), popup);
    QApplication::setFont(MainWindowFont(), "QMenu");
}

QFont PixelFont(int pixels, bool bold, int stretch) {
    QFont font = DesktopSansSerif();
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStretch(stretch);
    font.setItalic(false);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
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
