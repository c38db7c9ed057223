/*
 * Keeps the design of the ten pages as compile-time tables and derives from them what the page
 * fonts have to fit. Each page names its category, boxes and rows, and the build checks both the
 * order of the pages and their rows against the unit catalogue, so the functions that run later
 * can rely on the two agreeing. Those functions walk the same tables: the label and caption texts
 * are paired with the widths drawn for them, and the pairs are handed to the font fitting, which
 * returns one font for labels and one for captions.
 */
#include "forms/PageLayouts.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "look/Fonts.h"

namespace kvarilan::ui {
namespace {

// Each page's rows: one for each unit of its category, found by the unit's code.
// clang-format off
constexpr UnitRow kLengthRows[] = {
    {1, 32}, {2, 56}, {3, 80}, {4, 104}, {5, 128}, {6, 152}, {7, 176}, {8, 200},
    {9, 224}, {10, 248}, {11, 272}, {12, 296}, {13, 320}, {14, 344}, {15, 368},
};
// The angstrom (15) comes before the astronomical unit (14).
constexpr UnitCode kLengthTabOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14};
// Rows step by 24 pixels except after 26, whose label is 33 high: it ends at 152 + 33 = 185, so 27
// starts at 192 instead of 176. Changing a wrapped label's height means checking the top of the
// row below it.
constexpr UnitRow kMassRows[] = {
    {21, 32}, {22, 56}, {23, 80}, {24, 104}, {25, 128}, {26, 152}, {27, 192}, {28, 216},
    {29, 240}, {30, 264}, {31, 288}, {32, 312}, {33, 336},
};
constexpr WrappedLabel kMassWrapped[] = {{26, {169, 33}}};
constexpr UnitRow kVolumeRows[] = {
    {41, 32}, {42, 56}, {43, 80}, {44, 104}, {45, 128}, {46, 152}, {47, 176}, {48, 200},
};
constexpr UnitRow kSpeedRows[] = {
    {61, 32}, {62, 56}, {63, 80}, {64, 104},
};
constexpr UnitRow kAreaRows[] = {
    {81, 32}, {82, 56}, {83, 80}, {84, 104},
};
constexpr UnitRow kTemperatureRows[] = {
    {101, 32}, {102, 56}, {103, 80}, {104, 104},
};
constexpr UnitRow kAngleRows[] = {
    {121, 32}, {122, 56}, {123, 80}, {124, 104}, {125, 128},
};
constexpr UnitRow kEnergyRows[] = {
    {141, 32}, {142, 56}, {143, 80}, {144, 104},
};
constexpr UnitRow kPowerRows[] = {
    {161, 32}, {162, 56}, {163, 80}, {164, 104}, {165, 128}, {166, 152}, {167, 176}, {168, 216},
};
constexpr WrappedLabel kPowerWrapped[] = {{166, {161, 33}}, {167, {161, 33}}, {168, {161, 33}}};
// The megapascal (188) sits second.
constexpr UnitRow kPressureRows[] = {
    {181, 32}, {182, 80}, {183, 104}, {184, 144}, {185, 184}, {186, 208}, {187, 232}, {188, 56},
};
// The heights here go with the wider steps in the rows above: 183 ends at 104 + 33 = 137 with 184
// at 144, and 184 ends at 144 + 33 = 177 with 185 at 184.
constexpr WrappedLabel kPressureWrapped[] = {{183, {145, 33}}, {184, {161, 33}}};
// clang-format on

// In tab order.
// clang-format off
constexpr PageLayout kPages[] = {
    {.category = Category::Length, .picture = Picture::SetSquare, .labelBoxNumber = 3,
     .labelBox = {8, 8, 177, 401}, .fieldBox = {192, 8, 233, 401}, .fieldHeight = 28,
     .rows = kLengthRows, .tabOrder = kLengthTabOrder},
    {.category = Category::Mass, .picture = Picture::Balance, .labelBoxNumber = 1,
     .labelBox = {8, 8, 185, 377}, .fieldBox = {200, 8, 233, 377}, .fieldHeight = 24,
     .rows = kMassRows, .wrappedLabels = kMassWrapped},
    {.category = Category::Volume, .picture = Picture::Flask, .labelBoxNumber = 5,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rows = kVolumeRows},
    {.category = Category::Speed, .picture = Picture::StripedWedge, .labelBoxNumber = 7,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rows = kSpeedRows},
    {.category = Category::Area, .picture = Picture::XSquared, .labelBoxNumber = 9,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rows = kAreaRows},
    {.category = Category::Temperature, .picture = Picture::Thermometer, .labelBoxNumber = 11,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 28,
     .rows = kTemperatureRows},
    {.category = Category::Angle, .picture = Picture::AngleArc, .labelBoxNumber = 13,
     .labelBox = {8, 8, 169, 281}, .fieldBox = {192, 8, 233, 281}, .fieldHeight = 24,
     .rows = kAngleRows},
    {.category = Category::Energy, .picture = Picture::MushroomCloud, .labelBoxNumber = 15,
     .labelBox = {8, 8, 177, 305}, .fieldBox = {192, 8, 233, 305}, .fieldHeight = 24,
     .rows = kEnergyRows},
    {.category = Category::Power, .picture = Picture::Tractor, .labelBoxNumber = 17,
     .labelBox = {8, 8, 177, 305}, .fieldBox = {192, 8, 233, 305}, .fieldHeight = 24,
     .rows = kPowerRows, .wrappedLabels = kPowerWrapped},
    {.category = Category::Pressure, .picture = Picture::ScrewPress, .labelBoxNumber = 19,
     .labelBox = {8, 8, 177, 305}, .fieldBox = {192, 8, 233, 305}, .fieldHeight = 24,
     .rows = kPressureRows, .wrappedLabels = kPressureWrapped},
};
// clang-format on

// The window finds a unit's page by its category's number.
constexpr bool PagesInCategoryOrder() {
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        // A page's position in the table must equal its category's number, so a new page goes
        // where its category stands in the enumeration, not simply at the end.
        if (kPages[i].category != static_cast<Category>(i))
            return false;
    }
    return true;
}
static_assert(PagesInCategoryOrder(), "pages must follow the categories' order");

// A unit without its row, or a row without its unit, stops the build here; the compiler names
// the page, the fault and the code (PageRowsMatchCatalogue in PageLayouts.h).
constexpr RowCheck CheckPage(std::size_t index) {
    return CheckRows(CategoryInfoOf(kPages[index].category).units, kPages[index]);
}
template <std::size_t... index>
constexpr bool EveryPageMatchesTheCatalogue(std::index_sequence<index...>) {
    // The fault and code are passed as template arguments, which have to be constants. That is why
    // the page index comes from a parameter pack folded with && and not from a loop variable.
    return (PageRowsMatchCatalogue<kPages[index].category, CheckPage(index).fault,
                                   CheckPage(index).code>() &&
            ...);
}
// This line is what instantiates the check for each page; without it the templates above would
// stay unused and a mismatch would still build.
static_assert(EveryPageMatchesTheCatalogue(std::make_index_sequence<std::size(kPages)>()));

// Space a group box frame takes on the right of its contents, and around its caption.
constexpr int kBoxFrame = 2;
// Taken off the full width of a box: the narrowest box is 169 wide, which leaves 153 pixels for a
// caption.
constexpr int kCaptionMargins = 16;

// A string_view need not end in a zero byte, so the length is passed along with the pointer.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The lines of a two-line label: it breaks where its run of spaces is.
std::vector<QString> DesignedLines(const QString& label) {
    std::vector<QString> lines;
    qsizetype start = 0;
    // Stopping one short of the end keeps label[i + 1] in range; an empty or one-character label
    // skips the loop and is handled after it.
    for (qsizetype i = 0; i + 1 < label.size(); ++i) {
        // Only two or more spaces in a row break the line, so a single space between words stays
        // inside it.
        if (label[i] != u' ' || label[i + 1] != u' ')
            continue;
        lines.push_back(label.mid(start, i - start).trimmed());
        // Moves past the whole run, so the next line starts at its first character that is not a
        // space. For "ab  cd" the break is found at 2, "ab" is stored, and start becomes 4,
        // leaving "cd" for the code after the loop.
        while (i < label.size() && label[i] == u' ')
            ++i;
        start = i;
    }
    lines.push_back(label.mid(start).trimmed());
    // A run of spaces at the start or end of the label leaves an empty piece, which would
    // otherwise become a text to fit.
    std::erase_if(lines, [](const QString& line) { return line.isEmpty(); });
    return lines;
}

}  // namespace

// The span points into a table that lives as long as the program, so callers may keep it and
// references to its pages.
std::span<const PageLayout> PageLayouts() {
    return kPages;
}

QSize WrappedSize(const PageLayout& page, UnitCode code) {
    for (const WrappedLabel& label : page.wrappedLabels) {
        if (label.code == code)
            return label.size;
    }
    // A default QSize is -1 by -1, for which isEmpty() is true; PageTextsToFit tells one-line
    // labels by that.
    return {};
}

PageTexts PageTextsToFit() {
    PageTexts texts;
    // Starts at the largest int so that the first page's boxes replace it.
    int narrowestBox = std::numeric_limits<int>::max();
    for (const PageLayout& page : kPages) {
        narrowestBox = std::min({narrowestBox, page.labelBox.width(), page.fieldBox.width()});
        for (const Unit& unit : CategoryInfoOf(page.category).units) {
            const QSize wrapped = WrappedSize(page, unit.code);
            if (wrapped.isEmpty()) {
                // A one-line label has its box less the left edge and the frame: 177 - 8 - 2 = 167
                // pixels on the length page. A wrapped label below uses its own fixed width with
                // nothing taken off, such as 169 for code 26.
                texts.labels.push_back(
                    {FromUtf8(unit.label), page.labelBox.width() - kRowLeft - kBoxFrame});
                continue;
            }
            // Each line of a two-line label must fit.
            for (const QString& line : DesignedLines(FromUtf8(unit.label)))
                texts.labels.push_back({line, wrapped.width()});
        }
    }
    // Both captions get the width of the narrowest box on any page, so a single caption font
    // serves all the pages.
    texts.captions = {{kLabelBoxCaption, narrowestBox - kCaptionMargins},
                      {kFieldBoxCaption, narrowestBox - kCaptionMargins}};
    return texts;
}

PageFonts FittedPageFonts(const FitMemory& memory, bool* recalled) {
    const PageTexts texts = PageTextsToFit();
    const FitRequest requests[] = {{kPagePixels, false, texts.labels},
                                   {kPagePixels, true, texts.captions}};
    std::vector<QFont> fonts = FittedFonts(requests, memory, recalled);
    // The fonts are read in the order of the requests, labels first and captions second, so a
    // change to that order must be made in both places.
    return {std::move(fonts[0]), std::move(fonts[1])};
}

}  // namespace kvarilan::ui
