#include "forms/UnitPage.h"

#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "look/Colours.h"
#include "look/Fonts.h"
#include "widgets/GroupBox.h"
#include "widgets/ValueField.h"

namespace kvarilan::ui {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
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
    auto* box = new GroupBox(caption, parent);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(number));
    box->setGeometry(geometry);
    box->setFont(font);
    return box;
}

}  // namespace

QString AccessibleLabelName(std::string_view label) {
    return FromUtf8(label).simplified();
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
    const QFont fieldFont = FieldFont();
    const QFontMetrics labelMetrics(fonts_.label);

    const std::span<const Unit> units = info().units;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& unit = units[i];
        const int top = RowTop(layout_, unit.code);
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
        field->setFontOnceFilled(fieldFont, fonts_.label);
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
