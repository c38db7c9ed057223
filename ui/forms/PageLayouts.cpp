#include "forms/PageLayouts.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "look/Fonts.h"

namespace kvarilan::ui {
namespace {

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
    {.category = Category::Length, .picture = Picture::SetSquare, .labelBoxNumber = 3,
     .labelBox = {8, 8, 177, 401}, .fieldBox = {192, 8, 233, 401}, .fieldHeight = 28,
     .rowTops = kLengthTops, .tabOrder = kLengthTabOrder},
    {.category = Category::Mass, .picture = Picture::Balance, .labelBoxNumber = 1,
     .labelBox = {8, 8, 185, 377}, .fieldBox = {200, 8, 233, 377}, .fieldHeight = 24,
     .rowTops = kMassTops, .wrappedLabels = kMassWrapped},
    {.category = Category::Volume, .picture = Picture::Flask, .labelBoxNumber = 5,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rowTops = kVolumeTops},
    {.category = Category::Speed, .picture = Picture::StripedWedge, .labelBoxNumber = 7,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rowTops = kFourTops},
    {.category = Category::Area, .picture = Picture::XSquared, .labelBoxNumber = 9,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rowTops = kFourTops},
    {.category = Category::Temperature, .picture = Picture::Thermometer, .labelBoxNumber = 11,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 28,
     .rowTops = kFourTops},
    {.category = Category::Angle, .picture = Picture::AngleArc, .labelBoxNumber = 13,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rowTops = kAngleTops},
    {.category = Category::Energy, .picture = Picture::MushroomCloud, .labelBoxNumber = 15,
     .labelBox = {8, 8, 177, 305}, .fieldBox = {192, 8, 233, 305}, .fieldHeight = 24,
     .rowTops = kFourTops},
    {.category = Category::Power, .picture = Picture::Tractor, .labelBoxNumber = 17,
     .labelBox = {8, 8, 177, 305}, .fieldBox = {192, 8, 233, 305}, .fieldHeight = 24,
     .rowTops = kPowerTops, .wrappedLabels = kPowerWrapped},
    {.category = Category::Pressure, .picture = Picture::ScrewPress, .labelBoxNumber = 19,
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

// Space a group box frame takes on the right of its contents, and around its caption.
constexpr int kBoxFrame = 2;
constexpr int kCaptionMargins = 16;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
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

}  // namespace

std::span<const PageLayout> PageLayouts() {
    return kPages;
}

QSize WrappedSize(const PageLayout& page, UnitCode code) {
    for (const WrappedLabel& label : page.wrappedLabels) {
        if (label.code == code)
            return label.size;
    }
    return {};
}

PageTexts PageTextsToFit() {
    PageTexts texts;
    int narrowestBox = std::numeric_limits<int>::max();
    for (const PageLayout& page : kPages) {
        narrowestBox = std::min({narrowestBox, page.labelBox.width(), page.fieldBox.width()});
        for (const Unit& unit : CategoryInfoOf(page.category).units) {
            const QSize wrapped = WrappedSize(page, unit.code);
            if (wrapped.isEmpty()) {
                texts.labels.push_back(
                    {FromUtf8(unit.label), page.labelBox.width() - kRowLeft - kBoxFrame});
                continue;
            }
            // Each line of a two-line label must fit.
            for (const QString& line : DesignedLines(FromUtf8(unit.label)))
                texts.labels.push_back({line, wrapped.width()});
        }
    }
    texts.captions = {{kLabelBoxCaption, narrowestBox - kCaptionMargins},
                      {kFieldBoxCaption, narrowestBox - kCaptionMargins}};
    return texts;
}

PageFonts FittedPageFonts(const FitMemory& memory, bool* recalled) {
    const PageTexts texts = PageTextsToFit();
    const FitRequest requests[] = {{kPagePixels, false, texts.labels},
                                   {kPagePixels, true, texts.captions}};
    std::vector<QFont> fonts = FittedFonts(requests, memory, recalled);
    return {std::move(fonts[0]), std::move(fonts[1])};
}

}  // namespace kvarilan::ui
