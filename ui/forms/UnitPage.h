// The ten tab pages: for each unit of a category a label and a value field in two group boxes,
// placed by one table per page.
#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "kvarilan/catalogue.h"

class QGroupBox;
class QLabel;

namespace kvarilan::ui {

class ValueField;

// A label that wraps onto two lines, and its fixed size.
struct WrappedLabel {
    UnitCode code;
    QSize size;
};

// Where a category's page puts things, in pixels inside the page (boxes) or inside the boxes
// (rows). A unit's label and field share a row; the rows' tops follow the units' code order.
struct PageLayout {
    Category category;
    int picture;         // the tab's, an index into the picture list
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

// A label's accessible name: its text with runs of spaces folded to one.
QString AccessibleLabelName(std::string_view label);

// The label and caption fonts: 15 pixels, condensed just enough (if at all) that every label
// and group box caption fits the boxes drawn for them.
struct PageFonts {
    QFont label;
    QFont caption;
};
PageFonts FittedPageFonts();

// TabSheet<n>: one category's page. Its boxes, labels and fields are built when first needed
// (the page first shown, or a field asked for), so that start-up builds one page rather than
// ten; once built they stay.
class UnitPage : public QWidget {
    Q_OBJECT

  public:
    UnitPage(const PageLayout& layout, int tabNumber, PageFonts fonts, QWidget* parent = nullptr);

    const CategoryInfo& info() const { return CategoryInfoOf(layout_.category); }
    const PageLayout& layout() const { return layout_; }
    // Edit<code> of this page's category; builds the page if need be.
    ValueField* field(UnitCode code);
    void build();
    // Gives the captions, labels and fields the colours of the palette now in force; nothing
    // before the page is built.
    void recolour();

  signals:
    // A field's text changed: typed, pasted or written by a conversion.
    void fieldChanged(ValueField* field);

  private:
    const PageLayout& layout_;
    PageFonts fonts_;
    std::vector<ValueField*> fields_;  // in code order
    std::vector<QLabel*> labels_;      // in code order
    std::array<QGroupBox*, 2> boxes_{};
};

}  // namespace kvarilan::ui
