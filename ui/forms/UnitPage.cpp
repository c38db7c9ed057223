#include "forms/UnitPage.h"

#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <limits>

#include "look/Colours.h"
#include "look/Fonts.h"
#include "look/Pictures.h"
#include "widgets/ValueField.h"

namespace kvarilan::ui {
namespace {

constexpr int kFontPixels = 15;
constexpr int kRowLeft = 8;
constexpr int kFieldWidth = 217;

constexpr int kLengthTops[] = {32,  56,  80,  104, 128, 152, 176, 200,
                               224, 248, 272, 296, 320, 344, 368};
// The angstrom (15) comes before the astronomical unit (14).
constexpr UnitCode kLengthTabOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14};
constexpr int kMassTops[] = {32, 56, 80, 104, 128, 152, 192, 216, 240, 264, 288, 312, 336};
constexpr WrappedLabel kMassWrapped[] = {{26, {169, 33}}};
constexpr int kVolumeTops[] = {32, 56, 80, 104, 128, 152, 176, 200};
constexpr int kFourTops[] = {32, 56, 80, 104};
constexpr int kAngleTops[] = {32, 56, 80, 104, 128};
constexpr int kPowerTops[] = {32, 56, 80, 104, 128, 152, 176, 216};
constexpr WrappedLabel kPowerWrapped[] = {{166, {161, 33}}, {167, {161, 33}}, {168, {161, 33}}};
// Codes 181 to 188: the megapascal (188) sits second.
constexpr int kPressureTops[] = {32, 80, 104, 144, 184, 208, 232, 56};
constexpr WrappedLabel kPressureWrapped[] = {{183, {145, 33}}, {184, {161, 33}}};

// In tab order.
// clang-format off
constexpr PageLayout kPages[] = {
    {.category = Category::Length, .picture = 0, .labelBoxNumber = 3,
     .labelBox = {8, 8, 177, 401}, .fieldBox = {192, 8, 233, 401}, .fieldHeight = 28,
     .rowTops = kLengthTops, .tabOrder = kLengthTabOrder},
    {.category = Category::Mass, .picture = 7, .labelBoxNumber = 1,
     .labelBox = {8, 8, 185, 377}, .fieldBox = {200, 8, 233, 377}, .fieldHeight = 24,
     .rowTops = kMassTops, .wrappedLabels = kMassWrapped},
    {.category = Category::Volume, .picture = 6, .labelBoxNumber = 5,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rowTops = kVolumeTops},
    {.category = Category::Speed, .picture = 4, .labelBoxNumber = 7,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rowTops = kFourTops},
    {.category = Category::Area, .picture = 5, .labelBoxNumber = 9,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rowTops = kFourTops},
    {.category = Category::Temperature, .picture = 9, .labelBoxNumber = 11,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 28,
     .rowTops = kFourTops},
    {.category = Category::Angle, .picture = 10, .labelBoxNumber = 13,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rowTops = kAngleTops},
    {.category = Category::Energy, .picture = 8, .labelBoxNumber = 15,
     .labelBox = {8, 8, 177, 305}, .fieldBox = {192, 8, 233, 305}, .fieldHeight = 24,
     .rowTops = kFourTops},
    {.category = Category::Power, .picture = 1, .labelBoxNumber = 17,
     .labelBox = {8, 8, 177, 305}, .fieldBox = {192, 8, 233, 305}, .fieldHeight = 24,
     .rowTops = kPowerTops, .wrappedLabels = kPowerWrapped},
    {.category = Category::Pressure, .picture = 2, .labelBoxNumber = 19,
     .labelBox = {8, 8, 177, 305}, .fieldBox = {192, 8, 233, 305}, .fieldHeight = 24,
     .rowTops = kPressureTops, .wrappedLabels = kPressureWrapped},
};
// clang-format on

// The window finds a unit's page by its category's number.
constexpr bool PagesInCategoryOrder() {
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        if (kPages[i].category != static_cast<Category>(i))
            return false;
    }
    return true;
}
static_assert(PagesInCategoryOrder(), "pages must follow the categories' order");

const QString kLabelBoxCaption = QStringLiteral("Единица Измерения");
const QString kFieldBoxCaption = QStringLiteral("Числовое значение");

// Space a group box frame takes on the right of its contents, and around its caption.
constexpr int kBoxFrame = 2;
constexpr int kCaptionMargins = 16;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QSize WrappedSize(const PageLayout& page, UnitCode code) {
    for (const WrappedLabel& label : page.wrappedLabels) {
        if (label.code == code)
            return label.size;
    }
    return {};
}

// The lines of a two-line label: it breaks where its run of spaces is.
std::vector<QString> DesignedLines(const QString& label) {
    std::vector<QString> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != u' ' || label[i + 1] != u' ')
            continue;
        lines.push_back(label.mid(start, i - start).trimmed());
        while (i < label.size() && label[i] == u' ')
            ++i;
        start = i;
    }
    lines.push_back(label.mid(start).trimmed());
    std::erase_if(lines, [](const QString& line) { return line.isEmpty(); });
    return lines;
}

// What QLabel::sizeHint() is for a label without margin, indent or frame on one line: the
// bounding box of its text. adjustSize() would lay the text out three times over (the size
// hint, the narrowest width, the height of one line) where this lays it out once.
QSize OneLineSize(const QLabel* label) {
    return label->fontMetrics()
        .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextExpandTabs, label->text())
        .size();
}

QGroupBox* MakeBox(const QString& caption, int number, const QRect& geometry, const QFont& font,
                   QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(number));
    box->setGeometry(geometry);
    box->setFont(font);
    return box;
}

}  // namespace

std::span<const PageLayout> PageLayouts() {
    return kPages;
}

QString AccessibleLabelName(std::string_view label) {
    return FromUtf8(label).simplified();
}

PageFonts FittedPageFonts() {
    std::vector<FitDemand> labels;
    int narrowestBox = std::numeric_limits<int>::max();
    for (const PageLayout& page : kPages) {
        narrowestBox = std::min({narrowestBox, page.labelBox.width(), page.fieldBox.width()});
        for (const Unit& unit : CategoryInfoOf(page.category).units) {
            const QSize wrapped = WrappedSize(page, unit.code);
            if (wrapped.isEmpty()) {
                labels.push_back(
                    {FromUtf8(unit.label), page.labelBox.width() - kRowLeft - kBoxFrame});
                continue;
            }
            // Each line of a two-line label must fit.
            for (const QString& line : DesignedLines(FromUtf8(unit.label)))
                labels.push_back({line, wrapped.width()});
        }
    }
    const FitDemand captions[] = {{kLabelBoxCaption, narrowestBox - kCaptionMargins},
                                  {kFieldBoxCaption, narrowestBox - kCaptionMargins}};
    return {FittedFont(kFontPixels, false, labels), FittedFont(kFontPixels, true, captions)};
}

UnitPage::UnitPage(const PageLayout& layout, int tabNumber, PageFonts fonts, QWidget* parent)
    : QWidget(parent), layout_(layout), fonts_(std::move(fonts)) {
    setObjectName(QStringLiteral("TabSheet%1").arg(tabNumber));
}

ValueField* UnitPage::field(UnitCode code) {
    build();
    return fields_[static_cast<std::size_t>(code - info().units.front().code)];
}

void UnitPage::build() {
    if (!fields_.empty())
        return;
    QGroupBox* labelBox =
        MakeBox(kLabelBoxCaption, layout_.labelBoxNumber, layout_.labelBox, fonts_.caption, this);
    QGroupBox* fieldBox = MakeBox(kFieldBoxCaption, layout_.labelBoxNumber + 1, layout_.fieldBox,
                                  fonts_.caption, this);
    const QFont fieldFont = PixelFont(kFontPixels);
    const QFontMetrics labelMetrics(fonts_.label);

    const std::span<const Unit> units = info().units;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& unit = units[i];
        const int top = layout_.rowTops[i];
        auto* label = new QLabel(labelBox);
        label->setObjectName(QStringLiteral("Label%1").arg(unit.code));
        label->setFont(fonts_.label);
        label->setText(FromUtf8(unit.label));
        const QSize wrapped = WrappedSize(layout_, unit.code);
        if (wrapped.isEmpty()) {
            label->setGeometry(QRect(QPoint(kRowLeft, top), OneLineSize(label)));
        } else {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Two lines of this font may need a few pixels more than the box was drawn with.
            const int height = std::max(wrapped.height(), 2 * labelMetrics.lineSpacing());
            label->setGeometry(kRowLeft, top, wrapped.width(), height);
        }

        auto* field = new ValueField(unit.code, fieldBox);
        field->setFont(fieldFont);
        field->setGeometry(kRowLeft, top, kFieldWidth, layout_.fieldHeight);
        field->setAccessibleName(AccessibleLabelName(unit.label));
        label->setBuddy(field);
        labels_.push_back(label);
        fields_.push_back(field);
        connect(field, &QLineEdit::textChanged, this, [this, field] { emit fieldChanged(field); });
    }
    std::vector<UnitCode> order(layout_.tabOrder.begin(), layout_.tabOrder.end());
    if (order.empty()) {
        for (const Unit& unit : units)
            order.push_back(unit.code);
    }
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(field(order[i - 1]), field(order[i]));
    boxes_ = {labelBox, fieldBox};
    recolour();
    // Children added to a page already on screen are not shown with it.
    if (isVisible()) {
        labelBox->show();
        fieldBox->show();
    }
}

void UnitPage::recolour() {
    const InkTable& inks = InkTable::Current();
    for (QGroupBox* box : boxes_) {
        if (box)
            SetColours(box, QPalette::WindowText, inks.colours(Ink::Caption));
    }
    for (QLabel* label : labels_)
        SetColours(label, QPalette::WindowText, inks.colours(Ink::UnitLabel));
    for (ValueField* field : fields_)
        field->showColour();
}

}  // namespace kvarilan::ui
