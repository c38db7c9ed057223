// The ten tab pages: for each unit of a category a label and a value field in two group boxes,
// placed by one table per page (PageLayouts.h).
// Kept on purpose from the windows' design: TabSheet<n>, GroupBox<n>, Label<code> and
// Edit<code> (a unit's code, Edit1 the metre), and the captions' and labels' spellings
// («Длинна», «Каллория»), pinned by tests/ui/window_geometry.txt and the catalogue's tests.
#pragma once

#include <QWidget>
#include <array>
#include <string_view>
#include <vector>

#include "forms/PageLayouts.h"
#include "kvarilan/catalogue.h"
#include "look/Fonts.h"

class QGroupBox;
class QLabel;

namespace kvarilan::ui {

class ValueField;

// A label's accessible name: its text with runs of spaces folded to one.
QString AccessibleLabelName(std::string_view label);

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
