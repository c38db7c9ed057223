/*
 * Shows a fixed-size dialog with a table of decimal prefixes, filled from a constant array of
 * texts. The work is split in two: the table and its empty items are built once, before the first
 * showing, and each showing that the program itself asks for then sets the column widths and
 * writes the texts into those items. The second step uses the table without checking for it, so
 * building must come first; setVisible sees to that before it lets QDialog show the window.
 */
#include "forms/Pristavki.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "look/Fonts.h"
#include "widgets/FrameOnTop.h"

namespace kvarilan::ui {
namespace {

constexpr int kColumns = 4;
// The header and the 12 rows take 13 * 24 = 312 pixels, within the window's height of 329.
constexpr int kRowHeight = 24;
// The widths add up to 470, within the window's width of 480; there must be one for each column.
constexpr std::array kColumnWidths = {150, 70, 150, 100};

// Row 0 is the header. The leading spaces keep each text off its cell's left edge.
constexpr std::array<std::array<const char*, kColumns>, 13> kCells = {{
    {"   Наименование", "     10^X", "  Международное обозн.", "  Русское обозн."},
    {"   ПИКО", "     -12", "            р", "         п"},
    {"   НАНО", "     -9", "            n", "         н"},
    {"   МИКРО", "     -6", "            м", "         мк"},
    {"   МИЛЛИ", "     -3", "            m", "         м"},
    {"   САНТИ", "     -2", "            c", "         с"},
    {"   ДЕЦИ", "     -1", "            d", "         д"},
    {"   ДЕКА", "      1", "            da", "         да"},
    {"   ГЕКТО", "      2", "            h", "         г"},
    {"   КИЛО", "       3", "            k", "         к"},
    {"   МЕГА (мег)", "      6", "            M", "         М"},
    {"   ГИГА", "      9", "            G", "         Г"},
    {"   ТЕРА", "      12", "            T", "         Т"},
}};

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Десятичные приставки."));
    // This call replaces all the window flags, so Qt::Dialog has to be named again beside the
    // title and close button hints.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(PrefixesWindowFont());
    setFixedSize(480, 329);
    // An explicit position also keeps QDialog from placing the window itself at its first showing.
    move(328, 162);
}

// The table waits for the first showing: start-up shows only the main window. Once built it
// stays, with whatever the user selected in it.
void TForm2::buildGrid() {
    // One row fewer than the array has, since its row 0 goes into the horizontal header.
    grid_ = new QTableWidget(static_cast<int>(kCells.size()) - 1, kColumns, this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setShowGrid(true);
    grid_->setWordWrap(false);
    grid_->setTextElideMode(Qt::ElideNone);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = grid_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setFixedHeight(kRowHeight);
    // The header and cell items are created empty because a table returns null for a place without
    // an item, and FormShow calls setText on each of them. The table owns the items.
    for (int column = 0; column < kColumns; ++column)
        grid_->setHorizontalHeaderItem(column, new QTableWidgetItem);
    for (int row = 1; row < static_cast<int>(kCells.size()); ++row) {
        for (int column = 0; column < kColumns; ++column)
            grid_->setItem(row - 1, column, new QTableWidgetItem);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    new FrameOnTop(grid_);
}

QTableWidget* TForm2::grid() {
    // Building here leaves nothing for the first showing to build, but until that showing the
    // items have no text and the columns keep their default widths.
    if (!grid_)
        buildGrid();
    return grid_;
}

// Before the window is on screen, so that the table is shown with it.
void TForm2::setVisible(bool visible) {
    if (visible && !grid_)
        buildGrid();
    QDialog::setVisible(visible);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; skipping it keeps the column widths the user has dragged.
    if (!event->spontaneous())
        FormShow();
}

void TForm2::FormShow() {
    for (int column = 0; column < kColumns; ++column)
        grid_->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    for (std::size_t row = 0; row < kCells.size(); ++row) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            const QString text = QString::fromUtf8(kCells[row][column]);
            // Array row 0 goes to the header and row n to table row n - 1, so the texts in row 3
            // land in table row 2.
            QTableWidgetItem* item =
                row == 0 ? grid_->horizontalHeaderItem(static_cast<int>(column))
                         : grid_->item(static_cast<int>(row) - 1, static_cast<int>(column));
            item->setText(text);
        }
    }
}

}  // namespace kvarilan::ui
