#include "look/Fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "forms/PageLayouts.h"
#include "platform/TextEngine.h"

namespace kvarilan::ui {
namespace {

// The sizes the windows were drawn for, in pixels.
constexpr int kMainWindowPixels = 11;
constexpr int kPrefixesWindowPixels = 11;
constexpr int kAboutWindowPixels = 10;
constexpr int kAboutTitlePixels = 15;  // bold
constexpr int kAboutLinkPixels = 12;   // bold, underlined
constexpr int kPagePixels = 15;        // labels, captions (bold) and fields

// Every font of the windows is the desktop's sans-serif. The application's own font says so too,
// since Qt's line edits first lay out with it: Qt then works out one list of fallback fonts for
// the two, not one each.
QFont DesktopSansSerif() {
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The largest share of its width that a text takes in this font: above 1 it does not fit.
double WidestShare(const QFont& font, std::span<const FitDemand> demands) {
    const QFontMetrics metrics(font);
    double widest = 0.0;
    for (const FitDemand& demand : demands)
        widest = std::max(widest, metrics.horizontalAdvance(demand.text) / double(demand.width));
    return widest;
}

}  // namespace

void SetApplicationFont(const TextEngine& engine) {
    QFont font = DesktopSansSerif();
    // Windows desktops scale by 125 and 150 % too. Through a scale Qt's FreeType engine draws
    // glyphs unhinted, at places laid out at 100 %: by widths hinted at 100 % and then scaled,
    // letters would stand unevenly apart, and synthesized bold is lost at 200 %. Hinted
    // vertically only, places come from the face's own widths at every scale, and text at 100 %
    // keeps crisp horizontal lines.
    if (engine.freeType)
        font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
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

// The face stays the one chosen at full width and is stretched by Qt, so widths shrink in
// proportion: one measurement of every text predicts the stretch and the widest few confirm it.
// (Letting the font database pick a condensed face instead gives widths that do not follow the
// stretch, and costs a font load per try.)
QFont FittedFont(int pixels, bool bold, std::span<const FitDemand> demands) {
    constexpr int kNarrowest = 70;
    constexpr std::size_t kChecked = 8;
    const QFont full = PixelFont(pixels, bold);
    const QFontMetrics metrics(full);
    std::vector<std::pair<double, std::size_t>> shares;
    for (std::size_t i = 0; i < demands.size(); ++i)
        shares.emplace_back(metrics.horizontalAdvance(demands[i].text) / double(demands[i].width),
                            i);
    std::sort(shares.rbegin(), shares.rend());
    if (shares.empty() || shares.front().first <= 1.0)
        return full;
    std::vector<FitDemand> widest;
    for (std::size_t i = 0; i < std::min(kChecked, shares.size()); ++i)
        widest.push_back(demands[shares[i].second]);
    const QString style = QFontInfo(full).styleName();
    for (int stretch = std::clamp(int(100.0 / shares.front().first), kNarrowest, 99);; --stretch) {
        QFont font = PixelFont(pixels, bold, stretch);
        font.setStyleName(style);
        if (stretch == kNarrowest || WidestShare(font, widest) <= 1.0)
            return font;
    }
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

PageFonts FittedPageFonts() {
    const PageTexts texts = PageTextsToFit();
    return {FittedFont(kPagePixels, false, texts.labels),
            FittedFont(kPagePixels, true, texts.captions)};
}

}  // namespace kvarilan::ui
