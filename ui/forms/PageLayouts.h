// The ten pages' design: where each category's page puts its group boxes, labels and fields,
// one table per page, the texts that must fit the widths drawn for them, and the fonts fitted
// to them.
#pragma once

#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdlib>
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

// A unit's row on its page: the top of its label and of its field, in pixels inside their boxes.
struct UnitRow {
    UnitCode code;
    int top;
};

// Where a category's page puts things, in pixels inside the page (boxes) or inside the boxes
// (rows). A unit's label and field share a row, found by the unit's code.
struct PageLayout {
    Category category;
    Picture picture;     // the tab's
    int labelBoxNumber;  // GroupBox<n> holds the labels, GroupBox<n + 1> the fields
    QRect labelBox;
    QRect fieldBox;
    int fieldHeight;
    std::span<const UnitRow> rows;  // one for each unit of the category, in any order
    std::span<const WrappedLabel> wrappedLabels = {};  // the other labels fit their text
    std::span<const UnitCode> tabOrder = {};           // the Tab key's; empty for code order
};

// In tab order, which is the categories' order.
std::span<const PageLayout> PageLayouts();

// How a page's rows and its category's units fail to match by code, the first fault found.
enum class RowFault {
    None,
    UnitWithoutRow,        // a unit of the category has no row on the page
    RowWithoutUnit,        // a row's code is no unit of the category
    SecondRow,             // a unit has two rows
    WrappedLabelOfNoUnit,  // a two-line label's code is no unit of the category
    TabStopOfNoUnit,       // a code in the Tab key's order is no unit of the category
    UnitWithoutTabStop,    // a unit the Tab key's order leaves out, or a code it names twice
};
struct RowCheck {
    RowFault fault = RowFault::None;
    UnitCode code = 0;  // the unit or row at fault
};

constexpr RowCheck CheckRows(std::span<const Unit> units, const PageLayout& page) {
    auto isUnit = [units](UnitCode code) {
        return std::ranges::any_of(units, [code](const Unit& unit) { return unit.code == code; });
    };
    for (const Unit& unit : units) {
        const auto rows = std::ranges::count(page.rows, unit.code, &UnitRow::code);
        if (rows == 0)
            return {RowFault::UnitWithoutRow, unit.code};
        if (rows > 1)
            return {RowFault::SecondRow, unit.code};
    }
    for (const UnitRow& row : page.rows) {
        if (!isUnit(row.code))
            return {RowFault::RowWithoutUnit, row.code};
    }
    for (const WrappedLabel& label : page.wrappedLabels) {
        if (!isUnit(label.code))
            return {RowFault::WrappedLabelOfNoUnit, label.code};
    }
    for (UnitCode code : page.tabOrder) {
        if (!isUnit(code))
            return {RowFault::TabStopOfNoUnit, code};
    }
    for (const Unit& unit : units) {
        if (!page.tabOrder.empty() && std::ranges::count(page.tabOrder, unit.code) != 1)
            return {RowFault::UnitWithoutTabStop, unit.code};
    }
    return {};
}

// Stops the build where a page and the catalogue do not match: the compiler names this
// template with the page, the fault and the unit code.
template <Category page, RowFault fault, UnitCode code>
constexpr bool PageRowsMatchCatalogue() {
    static_assert(fault == RowFault::None,
                  "every unit of the catalogue (kvarilan/catalogue.h) needs one row on its "
                  "category's page (ui/forms/PageLayouts.cpp), found by its code, and every row "
                  "a unit: see the page, fault and code this is instantiated with");
    return true;
}

// The row of the unit with this code, which every unit of the page's category has (the build
// checks it, PageLayouts.cpp).
constexpr int RowTop(const PageLayout& page, UnitCode code) {
    for (const UnitRow& row : page.rows) {
        if (row.code == code)
            return row.top;
    }
    std::abort();
}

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
