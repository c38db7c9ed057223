// The ten tab pages, built from the catalogue and one geometry table: for each unit a label and
// a value field in two group boxes.
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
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

// One category's page: TabSheet<n> with its two group boxes, labels and fields.
class UnitPage : public QWidget {
    Q_OBJECT

  public:
    UnitPage(const PageGeometry& geometry, int tabNumber, const QFont& labelFont,
             const QFont& captionFont, QWidget* parent);

    const CategoryInfo& info() const { return info_; }
    std::span<ValueField* const> fields() const { return fields_; }

  private:
    const CategoryInfo& info_;
    std::vector<ValueField*> fields_;
};

// The label and caption fonts: 15 pixels, condensed just enough (if at all) that
// every label and group box caption fits the boxes drawn for them.
struct PageFonts {
    QFont label;
    QFont caption;
};
PageFonts FittedPageFonts();

}  // namespace kvarilan::ui
