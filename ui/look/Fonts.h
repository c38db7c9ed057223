// Fitting a font to texts whose boxes were drawn for a narrower face.
#pragma once

#include <QFont>
#include <QString>
#include <span>

namespace kvarilan::ui {

// A text and the width it must fit in.
struct FitDemand {
    QString text;
    int width;
};

// The desktop's sans-serif font at `pixels`, condensed just enough (if at all) that every text
// fits its width; no narrower than 70% of its width.
QFont FittedFont(int pixels, bool bold, std::span<const FitDemand> demands);

}  // namespace kvarilan::ui
