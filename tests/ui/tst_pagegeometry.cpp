// Every page as built: its two boxes inside the page, each row's label and field inside their
// box, below the caption, and no row over the next, except the 28-pixel fields drawn 24 pixels
// apart. A unit added to a category, or a taller font, shows up here before it is clipped.
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <vector>

#include "forms/UnitPage.h"
#include "kvarilan/catalogue.h"
#include "uitest.h"

using namespace kvarilan;
using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

// The part of a group box below its caption and inside its frame, where rows belong.
QRect InsideOf(const QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents,
                                        box);
}

// The lines a label draws, from its top: a wrapping label's box may be drawn taller than them.
int TextHeight(const QLabel* label) {
    if (!label->wordWrap())
        return label->height();
    return label->fontMetrics()
        .boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text())
        .height();
}

struct Extent {
    UnitCode code;
    int top;
    int height;
};

// Rows in one box, from the top: none may reach into the next one, except the designed fields
// of Length and Temperature, 28 pixels tall at a 24-pixel step.
void CheckNoOverlap(std::vector<Extent> rows, const char* what) {
    constexpr int kStep = 24;
    constexpr int kTallField = 28;
    std::sort(rows.begin(), rows.end(),
              [](const Extent& a, const Extent& b) { return a.top < b.top; });
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Extent& above = rows[i - 1];
        const int gap = rows[i].top - above.top;
        const bool designed = above.height == kTallField && gap == kStep;
        QVERIFY2(gap >= above.height || designed,
                 qPrintable(QStringLiteral("%1 %2 (%3 + %4) reaches %1 %5 at %6")
                                .arg(QLatin1String(what))
                                .arg(above.code)
                                .arg(above.top)
                                .arg(above.height)
                                .arg(rows[i].code)
                                .arg(rows[i].top)));
    }
}

}  // namespace

class TestPageGeometry : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Windows> windows_;

  private slots:
    void init() {
        UseLocale(QLocale(QLocale::Russian, QLocale::Russia));
        windows_ = ShowWindows();
    }

    void cleanup() { windows_.reset(); }

    void everythingFitsItsPage_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(PageLayouts().size()); ++i)
            QTest::addRow("TabSheet%d", i + 1) << i;
    }

    void everythingFitsItsPage() {
        QFETCH(int, index);
        const PageLayout& layout = PageLayouts()[static_cast<std::size_t>(index)];
        TForm1& form = windows_->form1;
        form.pageControl()->setCurrentIndex(index);
        QWidget* page = form.pageControl()->widget(index);
        QVERIFY(page->isVisible());

        auto box = [&](int number) {
            return page->findChild<QGroupBox*>(QStringLiteral("GroupBox%1").arg(number));
        };
        const QGroupBox* labelBox = box(layout.labelBoxNumber);
        const QGroupBox* fieldBox = box(layout.labelBoxNumber + 1);
        QVERIFY(labelBox && fieldBox);
        for (const QGroupBox* b : {labelBox, fieldBox}) {
            QVERIFY2(page->rect().contains(b->geometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 leaves the page of %6x%7")
                                    .arg(b->objectName())
                                    .arg(b->x())
                                    .arg(b->y())
                                    .arg(b->width())
                                    .arg(b->height())
                                    .arg(page->width())
                                    .arg(page->height())));
        }
        QVERIFY(!labelBox->geometry().intersects(fieldBox->geometry()));

        std::vector<Extent> labels;
        std::vector<Extent> fields;
        for (const Unit& unit : CategoryInfoOf(layout.category).units) {
            const ValueField* field = form.field(unit.code);
            const auto* label =
                labelBox->findChild<QLabel*>(QStringLiteral("Label%1").arg(unit.code));
            QVERIFY(label);
            QCOMPARE(field->parentWidget(), fieldBox);
            QVERIFY2(InsideOf(fieldBox).contains(field->geometry()),
                     qPrintable(field->objectName()));
            QVERIFY2(InsideOf(labelBox).contains(label->geometry()),
                     qPrintable(label->objectName()));
            labels.push_back({unit.code, label->y(), TextHeight(label)});
            fields.push_back({unit.code, field->y(), field->height()});
        }
        CheckNoOverlap(labels, "label");
        if (QTest::currentTestFailed())
            return;
        CheckNoOverlap(fields, "field");
    }

    // A one-line label is exactly as large as Qt sizes it for its text: none is cut short, and
    // the rectangle assistive technology reports hugs the text.
    void oneLineLabelsTakeTheSizeOfTheirText_data() { everythingFitsItsPage_data(); }

    void oneLineLabelsTakeTheSizeOfTheirText() {
        QFETCH(int, index);
        const PageLayout& layout = PageLayouts()[static_cast<std::size_t>(index)];
        TForm1& form = windows_->form1;
        form.pageControl()->setCurrentIndex(index);
        for (const Unit& unit : CategoryInfoOf(layout.category).units) {
            const auto* label = form.pageControl()->widget(index)->findChild<QLabel*>(
                QStringLiteral("Label%1").arg(unit.code));
            QVERIFY(label);
            if (label->wordWrap())
                continue;
            QVERIFY2(label->size() == label->sizeHint(),
                     qPrintable(QStringLiteral("%1 is %2x%3, its text %4x%5")
                                    .arg(label->objectName())
                                    .arg(label->width())
                                    .arg(label->height())
                                    .arg(label->sizeHint().width())
                                    .arg(label->sizeHint().height())));
        }
    }
};

KVARILAN_UI_TEST_MAIN(TestPageGeometry)
#include "tst_pagegeometry.moc"
