#include "look/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "look/Pictures.h"

namespace kvarilan::ui {
namespace {

// The largest share of its width that a text takes in this font: above 1 it does not fit.
double WidestShare(const QFont& font, std::span<const FitDemand> demands) {
    const QFontMetrics metrics(font);
    double widest = 0.0;
    for (const FitDemand& demand : demands)
        widest = std::max(widest, metrics.horizontalAdvance(demand.text) / double(demand.width));
    return widest;
}

}  // namespace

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

}  // namespace kvarilan::ui
