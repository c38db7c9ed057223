#include "UnitPages.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <array>

#include "Style.h"
#include "ValueField.h"

namespace kvarilan::ui {
namespace {

constexpr int kFieldWidth = 217;
constexpr int kRowLeft = 8;
constexpr int kRowStep = 24;
constexpr int kFontPixels = 15;
constexpr int kWrappedLabelHeight = 33;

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

// Rows come in runs of consecutive codes, 24 pixels apart.
struct RowRun {
    UnitCode first;
    UnitCode last;
    int top;
};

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

bool LabelsFit(const QFont& font) {
    const QFontMetrics metrics(font);
    for (const PageGeometry& page : kPages) {
        for (const Unit& unit : Info(page.category).units) {
            const QString text = QString::fromUtf8(unit.label.data(), qsizetype(unit.label.size()));
            const QSize wrapped = WrappedLabelSize(unit.code);
            if (wrapped.isEmpty()) {
                if (kRowLeft + metrics.horizontalAdvance(text) > page.labelBox.width() - kBoxFrame)
                    return false;
            } else {
                // Two lines at most, no word broken inside.
                const QRect bound = metrics.boundingRect(QRect(0, 0, wrapped.width(), 1000),
                                                         Qt::TextWordWrap, text);
                if (bound.width() > wrapped.width() || bound.height() > 2 * metrics.lineSpacing())
                    return false;
            }
        }
    }
    return true;
}

bool CaptionsFit(const QFont& font) {
    const QFontMetrics metrics(font);
    const int widest = std::max(metrics.horizontalAdvance(kLabelBoxCaption),
                                metrics.horizontalAdvance(kFieldBoxCaption));
    return std::all_of(kPages.begin(), kPages.end(), [&](const PageGeometry& page) {
        return widest + kCaptionMargins <= std::min(page.labelBox.width(), page.fieldBox.width());
    });
}

template <class Fits>
QFont Fitted(bool bold, Fits fits) {
    for (int stretch = 100; stretch > 70; stretch -= 2) {
        const QFont font = PixelFont(kFontPixels, bold, stretch);
        if (fits(font))
            return font;
    }
    return PixelFont(kFontPixels, bold, 70);
}

QGroupBox* MakeBox(const QString& caption, int number, const QRect& geometry, const QFont& font,
                   QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(number));
    box->setGeometry(geometry);
    box->setFont(font);
    SetColor(box, QPalette::WindowText, kNavy);
    return box;
}

}  // namespace

std::span<const PageGeometry> PageGeometries() {
    return kPages;
}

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
    return {};
}

std::vector<UnitCode> TabOrder(Category category) {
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
    return QString::fromUtf8(label.data(), qsizetype(label.size())).simplified();
}

PageFonts FittedPageFonts() {
    return {Fitted(false, LabelsFit), Fitted(true, CaptionsFit)};
}

UnitPage::UnitPage(const PageGeometry& geometry, int tabNumber, const QFont& labelFont,
                   const QFont& captionFont, QWidget* parent)
    : QWidget(parent), info_(Info(geometry.category)) {
    setObjectName(QStringLiteral("TabSheet%1").arg(tabNumber));
    QGroupBox* labelBox =
        MakeBox(kLabelBoxCaption, geometry.labelBoxNumber, geometry.labelBox, captionFont, this);
    QGroupBox* fieldBox = MakeBox(kFieldBoxCaption, geometry.labelBoxNumber + 1, geometry.fieldBox,
                                  captionFont, this);
    const QFont fieldFont = PixelFont(kFontPixels);
    const QFontMetrics labelMetrics(labelFont);

    fields_.reserve(info_.units.size());
    for (const Unit& unit : info_.units) {
        const int top = RowTop(unit.code);
        auto* label = new QLabel(labelBox);
        label->setObjectName(QStringLiteral("Label%1").arg(unit.code));
        label->setFont(labelFont);
        SetColor(label, QPalette::WindowText, kMaroon);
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
        field->setFont(fieldFont);
        field->setGeometry(kRowLeft, top, kFieldWidth, geometry.fieldHeight);
        field->setAccessibleName(AccessibleLabelName(unit.label));
        label->setBuddy(field);
        fields_.push_back(field);
    }
    const std::vector<UnitCode> order = TabOrder(info_.category);
    const UnitCode first = info_.units.front().code;
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(fields_[static_cast<std::size_t>(order[i - 1] - first)],
                    fields_[static_cast<std::size_t>(order[i] - first)]);
}

}  // namespace kvarilan::ui
