// The ten pages' design: where each category's page puts its group boxes, labels and fields,
// one table per page, the texts that must fit the widths drawn for them, and the fonts fitted
// to them.
#pragma once

#include <QRect>
#include <QString>
#include <span>
#include <vector>

#include "kvarilan/catalogue.h"
#include "look/FontFit.h"
#include "look/Pictures.h"

namespace kvarilan::ui {

// A label that wraps onto two lines, and its fixed size.
struct WrappedLabel {
    UnitCode code;
    QSize size;
};

// Where a category's page puts things, in pixels inside the page (boxes) or inside the boxes
// (rows). A unit's label and field share a row; the rows' tops follow the units' code order.
struct PageLayout {
    Category category;
    Picture picture;     // the tab's
    int labelBoxNumber;  // GroupBox<n> holds the labels, GroupBox<n + 1> the fields
    QRect labelBox;
    QRect fieldBox;
    int fieldHeight;
    std::span<const int> rowTops;
    std::span<const WrappedLabel> wrappedLabels = {};  // the other labels fit their text
    std::span<const UnitCode> tabOrder = {};           // the Tab key's; empty for code order
};

// In tab order, which is the categories' order.
std::span<const PageLayout> PageLayouts();

// Every row's left edge in its box, and the fields' width.
inline constexpr int kRowLeft = 8;
inline constexpr int kFieldWidth = 217;

// The captions of the boxes of labels and of fields.
inline const QString kLabelBoxCaption = QStringLiteral("Единица Измерения");
inline const QString kFieldBoxCaption = QStringLiteral("Числовое значение");

// The size of the unit's label if it wraps onto two lines, else an empty size.
QSize WrappedSize(const PageLayout& page, UnitCode code);

// What the pages' fonts must fit: every label (each line of a two-line one) in its box, and the
// two captions over the narrowest box.
struct PageTexts {
    std::vector<FitDemand> labels;
    std::vector<FitDemand> captions;
};
PageTexts PageTextsToFit();

// The pages' label and caption fonts, at the fields' size, condensed just enough (if at all)
// that every label and group box caption fits the boxes drawn for them. Measured on the first
// start, then remembered in `memory` (look/FitMemory.h); `recalled` tells which it was.
struct PageFonts {
    QFont label;
    QFont caption;
};
PageFonts FittedPageFonts(const FitMemory& memory, bool* recalled = nullptr);

}  // namespace kvarilan::ui
