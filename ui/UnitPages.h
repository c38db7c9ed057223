// The ten tab pages, built from the catalogue and one geometry table: for each unit a label and
// a value field in two group boxes.
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <span>

#include "kvarilan/catalogue.h"

class QGroupBox;
class QLabel;

namespace kvarilan::ui {

class ValueField;

// Where a category's page puts things (pixels inside the tab page).
struct PageGeometry {
    Category category;
    int picture;  // index into the picture list
    int labelBoxNumber;
    QRect labelBox;
    QRect fieldBox;
    int fieldHeight;
};

// In tab order: Length, Mass, Volume, Speed, Area, Temperature, Angle, Energy, Power, Pressure.
std::span<const PageGeometry> PageGeometries();

// The top of a unit's row inside its group boxes.
int RowTop(UnitCode code);

// The fixed size of a label that wraps onto two lines; an empty size for a one-line label.
QSize WrappedLabelSize(UnitCode code);

// The order in which the Tab key visits a category's fields.
std::vector<UnitCode> TabOrder(Category category);

// The picture list: 13 pictures, indices as the tabs and the toolbar use them.
QIcon Picture(int index);
inline constexpr int kExitPicture = 12;
inline constexpr int kPrefixesPicture = 11;

// A label's accessible name: its text with runs of spaces folded to one.
QString AccessibleLabelName(std::string_view label);

// The label and caption fonts: 15 pixels, condensed just enough (if at all) that every label
// and group box caption fits the boxes drawn for them.
struct PageFonts {
    QFont label;
    QFont caption;
};
PageFonts FittedPageFonts();

// One category's page: TabSheet<n> with its two group boxes, labels and fields. The contents
// are built when first needed (the page first shown, or a field asked for), so that start-up
// builds one page rather than ten; once built they stay.
class UnitPage : public QWidget {
    Q_OBJECT

  public:
    // Called for each field as it is created.
    using FieldCreated = std::function<void(ValueField*)>;

    // `fonts` must outlive the page.
    UnitPage(const PageGeometry& geometry, int tabNumber, const PageFonts& fonts,
             FieldCreated fieldCreated, QWidget* parent);

    const CategoryInfo& info() const { return info_; }

    // The fields in code order; builds the page if needed.
    std::span<ValueField* const> fields();

    void build();

  private:
    const PageGeometry& geometry_;
    const CategoryInfo& info_;
    const PageFonts& fonts_;
    FieldCreated fieldCreated_;
    std::vector<ValueField*> fields_;
};

}  // namespace kvarilan::ui
