/*
 * Lays out the unit tabs: each page has a box of labels beside a box of fields, with one row per
 * unit of its category. Fixed tables give the positions, and FittedPageFonts measures the texts of
 * all pages to find how far the label and caption fonts must be condensed. Constructing a UnitPage
 * makes none of its contents; build() does that when first called, hands each new field to the
 * fieldCreated callback and then links the tab order. An empty fields_ is what tells build() that
 * it has not run yet.
 */
#include "UnitPages.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <limits>

#include "Colours.h"
#include "Style.h"
#include "ValueField.h"

namespace kvarilan::ui {
namespace {

constexpr int kFieldWidth = 217;
constexpr int kRowLeft = 8;
constexpr int kRowStep = 24;
constexpr int kFontPixels = 15;
constexpr int kWrappedLabelHeight = 33;

// In order: category, picture index, number of the label box, label box, field box, field height.
// The field box takes the next number, so Length has GroupBox3 and GroupBox4. Rectangles are x, y,
// width and height within the page.
constexpr std::array kPages = {
    PageGeometry{Category::Length, 0, 3, {8, 8, 177, 401}, {192, 8, 233, 401}, 28},
    PageGeometry{Category::Mass, 7, 1, {8, 8, 185, 377}, {200, 8, 233, 377}, 24},
    PageGeometry{Category::Volume, 6, 5, {8, 8, 169, 281}, {192, 8, 233, 281}, 24},
    PageGeometry{Category::Speed, 4, 7, {8, 8, 169, 281}, {192, 8, 233, 281}, 24},
    PageGeometry{Category::Area, 5, 9, {8, 8, 169, 281}, {192, 8, 233, 281}, 24},
    PageGeometry{Category::Temperature, 9, 11, {8, 8, 169, 281}, {192, 8, 233, 281}, 28},
    PageGeometry{Category::Angle, 10, 13, {8, 8, 169, 281}, {192, 8, 233, 281}, 24},
    PageGeometry{Category::Energy, 8, 15, {8, 8, 177, 305}, {192, 8, 233, 305}, 24},
    PageGeometry{Category::Power, 1, 17, {8, 8, 177, 305}, {192, 8, 233, 305}, 24},
    PageGeometry{Category::Pressure, 2, 19, {8, 8, 177, 305}, {192, 8, 233, 305}, 24},
};

// The window finds a unit's page by its category's number.
constexpr bool PagesInCategoryOrder() {
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        if (kPages[i].category != static_cast<Category>(i))
            return false;
    }
    return true;
}
// Reordering kPages or the Category values alone stops the build here, instead of opening the
// wrong tab at run time.
static_assert(PagesInCategoryOrder(), "pages must follow the categories' order");

// Rows come in runs of consecutive codes, 24 pixels apart.
struct RowRun {
    UnitCode first;
    UnitCode last;
    int top;
};

// A new run starts where the step changes, as after the two-line label 26: it stands at 32 + 24 *
// 5 = 152 and 27 at 192, 40 pixels lower. On the Pressure page 188 sits between 181 and 182, so
// codes do not always rise down a page.
constexpr RowRun kRowRuns[] = {
    {1, 15, 32},                                        // Length
    {21, 26, 32},    {27, 33, 192},                     // Mass
    {41, 48, 32},                                       // Volume
    {61, 64, 32},                                       // Speed
    {81, 84, 32},                                       // Area
    {101, 104, 32},                                     // Temperature
    {121, 125, 32},                                     // Angle
    {141, 144, 32},                                     // Energy
    {161, 166, 32},  {167, 167, 176}, {168, 168, 216},  // Power
    {181, 181, 32},  {188, 188, 56},  {182, 182, 80},   // Pressure
    {183, 183, 104}, {184, 184, 144}, {185, 187, 184},
};

struct WrappedLabel {
    UnitCode code;
    int width;
};

constexpr WrappedLabel kWrappedLabels[] = {
    {26, 169}, {166, 161}, {167, 161}, {168, 161}, {183, 145}, {184, 161},
};

constexpr const char* kPicturePaths[] = {
    ":/icons/00-set-square.svg",   ":/icons/01-tractor.svg",       ":/icons/02-screw-press.svg",
    ":/icons/03-flying-craft.svg", ":/icons/04-striped-wedge.svg", ":/icons/05-x-squared.svg",
    ":/icons/06-flask.svg",        ":/icons/07-balance.svg",       ":/icons/08-mushroom-cloud.svg",
    ":/icons/09-thermometer.svg",  ":/icons/10-angle-arc.svg",     ":/icons/11-ten-power-x.svg",
    ":/icons/12-exit-door.svg",
};

const QString kLabelBoxCaption = QStringLiteral("Единица Измерения");
const QString kFieldBoxCaption = QStringLiteral("Числовое значение");

// Space a group box frame takes on the right of its contents, and around its caption.
constexpr int kBoxFrame = 2;
constexpr int kCaptionMargins = 16;

// A text and the width it must fit in.
struct Demand {
    QString text;
    int width;
};

std::vector<Demand> LabelDemands() {
    // Two or more spaces mark the break; a single space stays inside its line. A label without
    // such a run is measured whole against the one width.
    static const QRegularExpression kDesignedBreak(QStringLiteral(" {2,}"));
    std::vector<Demand> demands;
    for (const PageGeometry& page : kPages) {
        for (const Unit& unit : Info(page.category).units) {
            const QString text = QString::fromUtf8(unit.label.data(), qsizetype(unit.label.size()));
            const QSize wrapped = WrappedLabelSize(unit.code);
            if (wrapped.isEmpty()) {
                // The room left inside the box: on the Length page 177 - 8 - 2 = 167 pixels.
                demands.push_back({text, page.labelBox.width() - kRowLeft - kBoxFrame});
                continue;
            }
            // A two-line label breaks where its run of spaces is; each line must fit.
            for (const QString& line : text.split(kDesignedBreak, Qt::SkipEmptyParts))
                demands.push_back({line.trimmed(), wrapped.width()});
        }
    }
    return demands;
}

std::vector<Demand> CaptionDemands() {
    int narrowest = std::numeric_limits<int>::max();
    for (const PageGeometry& page : kPages)
        narrowest = std::min({narrowest, page.labelBox.width(), page.fieldBox.width()});
    // One caption font serves every page, so the narrowest box decides: 169 - 16 = 153 pixels for
    // either caption.
    return {{kLabelBoxCaption, narrowest - kCaptionMargins},
            {kFieldBoxCaption, narrowest - kCaptionMargins}};
}

// The widest text's share of its width: above 1 it does not fit.
double Overflow(const QFont& font, const std::vector<Demand>& demands) {
    const QFontMetrics metrics(font);
    double worst = 0.0;
    for (const Demand& demand : demands)
        worst = std::max(worst, metrics.horizontalAdvance(demand.text) / double(demand.width));
    return worst;
}

// The face stays the one chosen at full width and is stretched by Qt, so widths shrink in
// proportion: one measurement of every text predicts the stretch and the widest few confirm it.
// (Letting the font database pick a condensed face instead gives widths that do not follow the
// stretch, and costs a font load per try.)
QFont Fitted(bool bold, std::vector<Demand> demands) {
    constexpr int kNarrowest = 70;
    constexpr std::size_t kChecked = 8;
    const QFont full = PixelFont(kFontPixels, bold);
    const QString style = QFontInfo(full).styleName();
    const QFontMetrics metrics(full);
    std::vector<std::pair<double, std::size_t>> ratios;
    for (std::size_t i = 0; i < demands.size(); ++i)
        ratios.emplace_back(metrics.horizontalAdvance(demands[i].text) / double(demands[i].width),
                            i);
    // Reverse iterators put the largest ratio first; front() and the choice of the widest few
    // below rely on that order.
    std::sort(ratios.rbegin(), ratios.rend());
    if (ratios.empty() || ratios.front().first <= 1.0)
        return full;
    std::vector<Demand> widest;
    for (std::size_t i = 0; i < std::min(kChecked, ratios.size()); ++i)
        widest.push_back(demands[ratios[i].second]);
    // The first try assumes that width follows stretch: a worst ratio of 1.25 starts at int(100 /
    // 1.25) = 80. The clamp keeps the start at 99 or less, since 100 was already too wide, and at
    // 70 or more so that the loop meets its lower limit.
    for (int stretch = std::clamp(int(100.0 / ratios.front().first), kNarrowest, 99);; --stretch) {
        QFont font = PixelFont(kFontPixels, bold, stretch);
        // PixelFont clears the style name, so the one found at full width has to be put back on
        // each try to hold the same face.
        font.setStyleName(style);
        // At 70 the font is returned even if a text is still too wide, which also guarantees that
        // the loop ends.
        if (stretch == kNarrowest || Overflow(font, widest) <= 1.0)
            return font;
    }
}

QGroupBox* MakeBox(const QString& caption, int number, const QRect& geometry, const QFont& font,
                   QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(number));
    box->setGeometry(geometry);
    box->setFont(font);
    Paint(box, QPalette::WindowText, Ink::Caption);
    return box;
}

}  // namespace

std::span<const PageGeometry> PageGeometries() {
    return kPages;
}

// Code 30 lies in the run 27 to 33 that starts at 192, so its top is 192 + 24 * 3 = 264. The first
// matching run wins, so runs must not overlap; a code in no run gives -1.
int RowTop(UnitCode code) {
    for (const RowRun& run : kRowRuns) {
        if (code >= run.first && code <= run.last)
            return run.top + kRowStep * (code - run.first);
    }
    return -1;
}

QSize WrappedLabelSize(UnitCode code) {
    for (const WrappedLabel& label : kWrappedLabels) {
        if (label.code == code)
            return {label.width, kWrappedLabelHeight};
    }
    // An empty size means a one-line label; LabelDemands and build() both branch on it.
    return {};
}

std::vector<UnitCode> TabOrder(Category category) {
    // The swap below works on positions, not codes: it needs the Length units listed in code order
    // from 1, so that indexes 13 and 14 hold codes 14 and 15.
    std::vector<UnitCode> order;
    for (const Unit& unit : Info(category).units)
        order.push_back(unit.code);
    // The Length tab visits the angstrom (15) before the astronomical unit (14).
    if (category == Category::Length)
        std::swap(order[13], order[14]);
    return order;
}

QIcon Picture(int index) {
    return QIcon(QString::fromLatin1(kPicturePaths[static_cast<std::size_t>(index)]));
}

QString AccessibleLabelName(std::string_view label) {
    // simplified() reduces the run of spaces that marks a line break to one space, so the name
    // reads as a single phrase.
    return QString::fromUtf8(label.data(), qsizetype(label.size())).simplified();
}

// Each call measures every text again; TForm1 calls it once and gives the result to all its pages.
PageFonts FittedPageFonts() {
    return {Fitted(false, LabelDemands()), Fitted(true, CaptionDemands())};
}

UnitPage::UnitPage(const PageGeometry& geometry, int tabNumber, const PageFonts& fonts,
                   FieldCreated fieldCreated, QWidget* parent)
    : QWidget(parent),
      geometry_(geometry),
      info_(Info(geometry.category)),
      fonts_(fonts),
      fieldCreated_(std::move(fieldCreated)) {
    setObjectName(QStringLiteral("TabSheet%1").arg(tabNumber));
}

std::span<ValueField* const> UnitPage::fields() {
    // Without this the span would be empty for a page that has never been shown.
    build();
    return fields_;
}

void UnitPage::build() {
    // Repeated calls do nothing, so TForm1 can call build() at every tab change and every field
    // lookup.
    if (!fields_.empty())
        return;
    QGroupBox* labelBox = MakeBox(kLabelBoxCaption, geometry_.labelBoxNumber, geometry_.labelBox,
                                  fonts_.caption, this);
    QGroupBox* fieldBox = MakeBox(kFieldBoxCaption, geometry_.labelBoxNumber + 1,
                                  geometry_.fieldBox, fonts_.caption, this);
    const QFont fieldFont = PixelFont(kFontPixels);
    const QFontMetrics labelMetrics(fonts_.label);

    fields_.reserve(info_.units.size());
    for (const Unit& unit : info_.units) {
        const int top = RowTop(unit.code);
        auto* label = new QLabel(labelBox);
        label->setObjectName(QStringLiteral("Label%1").arg(unit.code));
        label->setFont(fonts_.label);
        // The label would otherwise inherit the caption colour set on its box.
        Paint(label, QPalette::WindowText, Ink::UnitLabel);
        label->setText(QString::fromUtf8(unit.label.data(), qsizetype(unit.label.size())));
        const QSize wrapped = WrappedLabelSize(unit.code);
        if (wrapped.isEmpty()) {
            label->move(kRowLeft, top);
            label->adjustSize();
        } else {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Two lines of this font may need a few pixels more than the box was drawn with.
            const int height = std::max(wrapped.height(), 2 * labelMetrics.lineSpacing());
            label->setGeometry(kRowLeft, top, wrapped.width(), height);
        }

        auto* field = new ValueField(unit.code, fieldBox);
        // Set on each field, since a child without a font of its own takes the bold caption font
        // of its box.
        field->setFont(fieldFont);
        field->setGeometry(kRowLeft, top, kFieldWidth, geometry_.fieldHeight);
        field->setAccessibleName(AccessibleLabelName(unit.label));
        label->setBuddy(field);
        fields_.push_back(field);
        // TForm1 stores the field by its code here and connects the change handler, so once
        // build() returns a conversion can write to any field of the page.
        fieldCreated_(field);
    }
    const std::vector<UnitCode> order = TabOrder(info_.category);
    // A field's index is its code minus this one, which needs the units listed in ascending codes
    // without gaps: on the Length page code 15 is at 15 - 1 = 14.
    const UnitCode first = info_.units.front().code;
    // Each field is linked to the one before it, so the Length chain ends 13, 15, 14. A page with
    // a single unit links nothing.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(fields_[static_cast<std::size_t>(order[i - 1] - first)],
                    fields_[static_cast<std::size_t>(order[i] - first)]);
    // Children added to a page already on screen are not shown with it.
    if (isVisible()) {
        // Showing a box brings its labels and fields with it. On a page not yet visible this is
        // not needed, as the boxes appear when the page does.
        labelBox->show();
        fieldBox->show();
    }
}

}  // namespace kvarilan::ui
