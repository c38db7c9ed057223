/*
 * Puts a tab widget with ten captions through layout, painting, mouse, keyboard, accessibility and
 * page deletion. Every test but the size hint one builds a MainTabs fixture on its stack, shows
 * it, waits until its window is active and then drives the widget as a user or program would. The
 * geometry rules are gathered in verifyLayout, which several tests call after a change. Tests
 * about painting give the fixture a RecordingStyle, clear its records, grab the widget and read
 * what was asked of the style. Style and font are set once before all tests, because the expected
 * row counts depend on them.
 */
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "WrappingTabWidget.h"

using kvarilan::ui::WrappingTabBar;
using kvarilan::ui::WrappingTabWidget;

namespace {

// The order gives the tab indices, and each page also carries its caption as object name.
const QStringList kCaptions = {QStringLiteral("Длинна"),   QStringLiteral("Масса"),
                               QStringLiteral("Объем"),    QStringLiteral("Скорость"),
                               QStringLiteral("Площадь"),  QStringLiteral("Температура"),
                               QStringLiteral("Угол"),     QStringLiteral("Энергия"),
                               QStringLiteral("Мощность"), QStringLiteral("Давление")};

// The main window's tab control: 471 x 461, two 401 px high group boxes at top 8 per page.
constexpr int kWidth = 471;
constexpr int kHeight = 461;
// The first line below the group boxes, 409. With the same margin of 8 below as above, the page
// must be at least 417 high.
constexpr int kBoxesBottom = 8 + 401;
constexpr int kSpinBoxPage = 2;  // its first field is a spin box, which eats PageUp/PageDown
// This and the side padding are the least space verifyLayout accepts around a label, not the
// amounts the control has to use.
constexpr int kIconGap = 4;
constexpr int kMinSidePadding = 3;

// A new pixmap's content is undefined until it is filled, so the colour covers the whole square.
QIcon squareIcon(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Records, per tab, what the tab row asks the style to draw.
class RecordingStyle : public QProxyStyle {
  public:
    // Besides the places of the label's parts it keeps the style state, from which the tests read
    // whether the tab was painted as selected or hovered.
    struct TabPaint {
        QStyle::State state;
        QString caption;
        QRect icon;
        QRect text;
        QString shownText;
        QRect focusRect;
    };

    // Wraps a Fusion object of its own, which the proxy then owns, so what is recorded does not
    // depend on the application's style.
    RecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Only the shape of a tab opens a record, and only when a WrappingTabBar is painted. The
        // label is a separate element with the same caption; were it to open one too, find would
        // return the shape's record without any text.
        if (element == CE_TabBarTabShape && qobject_cast<const WrappingTabBar*>(widget)) {
            if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option))
                tabs.append(TabPaint{tab->state, tab->text, {}, {}, {}, {}});
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                        const QPixmap& pixmap) const override {
        // Pictures belong to the tab whose shape was drawn last; with no tab yet there is nothing
        // to attach them to.
        if (!tabs.isEmpty())
            tabs.last().icon = rect;
        QProxyStyle::drawItemPixmap(painter, rect, alignment, pixmap);
    }
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text, QPalette::ColorRole role) const override {
        // Both the rectangle and the string are kept, because a shortened caption would look right
        // by its place alone.
        if (!tabs.isEmpty()) {
            tabs.last().text = rect;
            tabs.last().shownText = text;
        }
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The frame's rectangle comes from the option, as drawPrimitive has no rectangle argument.
        if (element == PE_FrameFocusRect && !tabs.isEmpty())
            tabs.last().focusRect = option->rect;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // Null means no tab with this caption was painted since the last clear. The result points into
    // the list and is good only until the list changes.
    const TabPaint* find(const QString& caption) const {
        for (const TabPaint& tab : tabs)
            if (tab.caption == caption)
                return &tab;
        return nullptr;
    }

    // The drawing functions are const, yet have to add to this list.
    mutable QList<TabPaint> tabs;
};

// Fusion with tabs that do not drop when unselected and do not overlap the frame.
class ShiftlessStyle : public QProxyStyle {
  public:
    // Serves to show that the layout asks the style for these two metrics and does not rely on
    // Fusion's values.
    ShiftlessStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // With a base overlap of 0 the tab row ends exactly where the page frame begins; all other
        // metrics are still Fusion's.
        if (metric == PM_TabBarTabShiftVertical || metric == PM_TabBarBaseOverlap)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A window holding the ten tabs, with direct access to the boxes and fields the tests need. The
// window owns the tab widget, and through it the pages and fields, so the pointers here are valid
// as long as the fixture.
struct MainTabs {
    // Takes the style, which must outlive the widgets.
    explicit MainTabs(QStyle* style = nullptr) : ownedStyle(style) {
        tabs = new WrappingTabWidget(&window);
        // A widget does not take ownership of its style, which is why the fixture holds it in
        // ownedStyle.
        if (style)
            tabs->setStyle(style);
        // This fixes the minimum and maximum too, so a test that wants another size has to lift
        // both first.
        tabs->setFixedSize(kWidth, kHeight);
        tabs->setIconSize(QSize(16, 16));
        const QList<QColor> colors = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow,
                                      Qt::magenta};
        for (int i = 0; i < kCaptions.size(); ++i) {
            auto* page = new QWidget;
            // Lets the deletion test check that each page is still paired with its own tab.
            page->setObjectName(kCaptions.at(i));
            auto* from = new QGroupBox(QStringLiteral("Из"), page);
            // The first box ends at x = 229 and the second starts at 237, leaving 8 px between
            // them; the second ends at 458, within the width of 471.
            from->setGeometry(8, 8, 221, 401);
            auto* to = new QGroupBox(QStringLiteral("В"), page);
            to->setGeometry(237, 8, 221, 401);
            boxes.append(QList<QGroupBox*>{from, to});
            // A value in the middle of the range leaves room both ways, so a PageUp or PageDown
            // that got through to the spin box would change it visibly.
            if (i == kSpinBoxPage) {
                auto* spin = new QSpinBox(from);
                spin->setRange(0, 100);
                spin->setValue(50);
                firstFields.append(spin);
            } else {
                firstFields.append(new QLineEdit(from));
            }
            firstFields.last()->setGeometry(8, 20, 205, 20);
            secondFields.append(new QLineEdit(to));
            secondFields.last()->setGeometry(8, 20, 205, 20);
            // Five colours serve ten tabs by index, so tabs 0 and 5 are both red.
            tabs->addTab(page, squareIcon(colors.at(i % colors.size())), kCaptions.at(i));
        }
        window.resize(kWidth, kHeight);
    }

    // Focus and key handling need an active window, so tests stop when this returns false, which
    // it does if the window is not active in time.
    bool showActive() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    WrappingTabBar* bar() const { return tabs->tabBar(); }

    // Declared before the window because members are destroyed in reverse order: the widgets go
    // first and the style they use goes after them.
    std::unique_ptr<QStyle> ownedStyle;
    QWidget window;
    WrappingTabWidget* tabs = nullptr;
    // This list and the two below have one entry per page, at the page's tab index.
    QList<QList<QGroupBox*>> boxes;
    QList<QWidget*> firstFields;
    QList<QWidget*> secondFields;
};

// Checks what must hold after any relayout; reports through QTest.
void verifyLayout(const WrappingTabWidget& tabs) {
    // A failed check here returns from this function only, not from the test. Callers that go on
    // afterwards therefore ask QTest::currentTestFailed(). The widget must hold at least one tab
    // and have a current one.
    const QRect area = tabs.rect();
    const QFontMetrics fm(tabs.font());
    const int rows = tabs.rowCount();
    QVERIFY(rows >= 1);

    QList<int> rowTops;
    for (int i = 0; i < tabs.count(); ++i) {
        const QRect r = tabs.tabRect(i);
        QVERIFY2(area.contains(r), qPrintable(tabs.tabText(i)));
        // Starting at i + 1 compares each pair once and never a tab with itself.
        for (int j = i + 1; j < tabs.count(); ++j)
            QVERIFY2(!r.intersects(tabs.tabRect(j)), qPrintable(tabs.tabText(i)));
        // The least width for a label shown whole: a caption of 50 px with a 16 px icon needs 50 +
        // 16 + 4 + 2 * 3 = 76.
        const int needed = fm.horizontalAdvance(tabs.tabText(i)) + tabs.iconSize().width() +
                           kIconGap + 2 * kMinSidePadding;
        QVERIFY2(needed <= r.width(), qPrintable(tabs.tabText(i)));
        QVERIFY(r.height() >= qMax(fm.height(), tabs.iconSize().height()));
        // bottom() is the last line inside the cell, so a strict comparison keeps every row clear
        // of the page.
        QVERIFY(r.bottom() < tabs.pageRect().top());
        if (!rowTops.contains(r.top()))
            rowTops.append(r.top());
    }
    // Counting the distinct tops checks the reported number of rows against where the tabs really
    // are.
    QCOMPARE(rowTops.size(), rows);

    // Rows tile the width when wrapped; a single row starts at the left edge.
    for (const int top : std::as_const(rowTops)) {
        QList<QRect> row;
        for (int i = 0; i < tabs.count(); ++i)
            if (tabs.tabRect(i).top() == top)
                row.append(tabs.tabRect(i));
        // Sorted by position, so the check below does not depend on the order in which a row holds
        // its tabs.
        std::sort(row.begin(), row.end(),
                  [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        QCOMPARE(row.first().left(), 0);
        // right() is inclusive, so the next tab begins one column further. Any gap or overlap in
        // the row breaks this equality.
        for (qsizetype k = 1; k < row.size(); ++k)
            QCOMPARE(row.at(k).left(), row.at(k - 1).right() + 1);
        // A single row may end before the right edge, since its tabs need not be stretched.
        if (rows > 1)
            QCOMPARE(row.last().right(), area.right());
    }

    // The current tab's row is the one next to the page, reaching down to the frame.
    const QRect current = tabs.tabRect(tabs.currentIndex());
    for (int i = 0; i < tabs.count(); ++i)
        QVERIFY(tabs.tabRect(i).top() <= current.top());
    // The first line below the tab bar, moved up by the overlap, is where the frame begins. All
    // values are in the tab widget's coordinates.
    const int frameTop = tabs.tabBar()->geometry().bottom() + 1 -
                         tabs.style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, &tabs);
    QVERIFY(current.bottom() + 1 >= frameTop);

    QVERIFY(area.contains(tabs.pageRect()));
    const QWidget* page = tabs.currentWidget();
    // The page's real place, mapped to the tab widget, must be the one pageRect() reports;
    // otherwise the checks made with pageRect() would say nothing about the page.
    QCOMPARE(QRect(page->mapTo(&tabs, QPoint(0, 0)), page->size()), tabs.pageRect());
}

}  // namespace

// Qt Test calls each slot once per row of the function with the same name and _data at the end,
// and runs initTestCase first, once for all of them.
class TestWrappingTabWidget : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void mainWindowLayout();
    void captionsShowWhole_data();
    void captionsShowWhole();
    void currentRowJoinsPage_data();
    void currentRowJoinsPage();
    void layoutFollowsChanges_data();
    void layoutFollowsChanges();
    void sizeHintsFitContent_data();
    void sizeHintsFitContent();

    void clickSelects_data();
    void clickSelects();
    void hoverHighlightsTab_data();
    void hoverHighlightsTab();

    void keyboardSwitchesFromPage_data();
    void keyboardSwitchesFromPage();
    void keyboardOnTabRow_data();
    void keyboardOnTabRow();
    void focusRectOnlyWhenRowFocused();

    void accessibleTree_data();
    void accessibleTree();
    void accessiblePressSelects_data();
    void accessiblePressSelects();

    void deletingPageRemovesTab_data();
    void deletingPageRemovesTab();
};

void TestWrappingTabWidget::initTestCase() {
    // A fixed style and an 11 px font make text widths, and with them the number of rows,
    // independent of the desktop's settings. The application takes ownership of the style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font;
    font.setPixelSize(11);
    QApplication::setFont(font);
}

void TestWrappingTabWidget::mainWindowLayout() {
    MainTabs fixture;
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());

    QCOMPARE(tabs.count(), kCaptions.size());
    // Ten captions with 16 px icons do not fit into 471 px at this font size, but two rows of five
    // do.
    QCOMPARE(tabs.rowCount(), 2);
    verifyLayout(tabs);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(tabs.pageRect().height() >= kBoxesBottom + 8);
    for (int i = 0; i < tabs.count(); ++i) {
        // No tab is switched in this test, so hidden pages must have been given the page size as
        // well, not just the current one.
        QCOMPARE(tabs.widget(i)->geometry().size(), tabs.pageRect().size());
        for (const QGroupBox* box : fixture.boxes.at(i))
            QVERIFY(tabs.widget(i)->rect().contains(box->geometry()));
    }
}

void TestWrappingTabWidget::captionsShowWhole_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < kCaptions.size(); ++i)
        QTest::newRow(qPrintable(kCaptions.at(i))) << i;
}

void TestWrappingTabWidget::captionsShowWhole() {
    QFETCH(int, index);
    // Made with new because the fixture takes ownership; the local pointer remains usable while
    // the fixture lives.
    auto* style = new RecordingStyle;
    MainTabs fixture(style);
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    const QString caption = kCaptions.at(index);
    const QFontMetrics fm(tabs.font());
    // Measured within the tab bar, like the rectangles the style records and the cells they are
    // compared with.
    const int frameTop =
        tabs.tabBar()->height() - style->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, &tabs);

    // Selected and not, in the front row and the row behind: the label is placed differently.
    for (const int current : {index, (index + 5) % 10, (index + 1) % 10}) {
        tabs.setCurrentIndex(current);
        // Drops whatever the window painted up to now, so find cannot return a record of an
        // earlier selection.
        style->tabs.clear();
        tabs.grab();
        const RecordingStyle::TabPaint* paint = style->find(caption);
        QVERIFY(paint);
        // Ties the record to the intended case: the tab is painted as selected in the first round
        // and unselected in the other two.
        QCOMPARE(bool(paint->state & QStyle::State_Selected), current == index);
        QCOMPARE(paint->shownText, caption);

        const QRect cell = tabs.tabBar()->tabRect(index);
        QVERIFY(cell.contains(paint->text));
        QVERIFY(cell.contains(paint->icon));
        QCOMPARE(paint->icon.size(), QSize(16, 16));
        QVERIFY(!paint->icon.intersects(paint->text));
        // The rectangle must have room for the caption's full advance width; receiving the whole
        // string is not enough if its end is clipped.
        QVERIFY(paint->text.width() >= fm.horizontalAdvance(caption));
        QVERIFY(paint->text.height() >= fm.height());
        // Icon and text must end above the frame line, because below it the cell overlaps the page
        // frame.
        QVERIFY(paint->icon.bottom() < frameTop);
        QVERIFY(paint->text.bottom() < frameTop);
    }
}

void TestWrappingTabWidget::currentRowJoinsPage_data() {
    QTest::addColumn<int>("current");
    // Both ends of each row of five and one tab between them, so rotation is tried from every
    // border.
    QTest::newRow("first tab, first row") << 0;
    QTest::newRow("last of first row") << 4;
    QTest::newRow("first of second row") << 5;
    QTest::newRow("inside second row") << 7;
    QTest::newRow("last tab") << 9;
}

void TestWrappingTabWidget::currentRowJoinsPage() {
    QFETCH(int, current);
    MainTabs fixture;
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    tabs.setCurrentIndex(current);

    verifyLayout(tabs);
    if (QTest::currentTestFailed())
        return;
    // Rotation moves whole rows: the current tab's companions stay with it.
    const int currentTop = tabs.tabRect(current).top();
    // Both sides are true or both false: with tab 7 current, tabs 5 to 9 share its top and tabs 0
    // to 4 do not.
    for (int i = 0; i < tabs.count(); ++i)
        QCOMPARE(tabs.tabRect(i).top() == currentTop, (i < 5) == (current < 5));

    // The selected tab covers the frame's top edge; the other front-row tabs sit on it.
    const QImage image = tabs.grab().toImage();
    // The bar's height can serve as a position in the image of the whole widget because the bar
    // starts at its top.
    const int edge = tabs.tabBar()->height() -
                     tabs.style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, &tabs);
    // Three pixels below the top of the page, away from the frame, where the page's plain colour
    // is found.
    const int inside = tabs.pageRect().top() + 3;
    for (int i = 0; i < tabs.count(); ++i) {
        // Tabs in the row behind do not touch the frame, so sampling below them would tell
        // nothing.
        if (tabs.tabRect(i).top() != currentTop)
            continue;
        const int x = tabs.tabRect(i).center().x();
        // The same colour on the frame line and inside the page means the tab hides the line;
        // under the other tabs of the row the line must show.
        const bool joined = image.pixel(x, edge) == image.pixel(x, inside);
        QVERIFY2(joined == (i == current), qPrintable(tabs.tabText(i)));
    }
}

void TestWrappingTabWidget::layoutFollowsChanges_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<int>("iconExtent");
    QTest::addColumn<QString>("styleName");
    // A value of -1 leaves the exact number open, for cases where it depends on text widths; the
    // general layout rules are still checked.
    QTest::addColumn<int>("expectedRows");
    // Whether the page rectangle must differ from the one before the change. An unchanged
    // rectangle where a move is due would mean the layout had not followed.
    QTest::addColumn<bool>("pageMoves");

    const QSize size(kWidth, kHeight);
    QTest::newRow("narrower") << QSize(300, kHeight) << 11 << 16 << QString() << -1 << true;
    QTest::newRow("wide enough for one row")
        << QSize(900, kHeight) << 11 << 16 << QString() << 1 << true;
    QTest::newRow("larger font") << size << 16 << 16 << QString() << -1 << true;
    QTest::newRow("larger icons") << size << 11 << 32 << QString() << -1 << true;
    // The style name stays empty here, as ShiftlessStyle is not known to the style factory; the
    // test picks it by this row's tag, so the two texts must agree.
    QTest::newRow("style without tab shift") << size << 11 << 16 << QString() << 2 << true;
    QTest::newRow("Windows style") << size << 11 << 16 << QStringLiteral("Windows") << 2 << false;
}

void TestWrappingTabWidget::layoutFollowsChanges() {
    QFETCH(QSize, size);
    QFETCH(int, fontPixels);
    QFETCH(int, iconExtent);
    QFETCH(QString, styleName);
    QFETCH(int, expectedRows);
    QFETCH(bool, pageMoves);

    std::unique_ptr<QStyle> style;  // outlives the widgets
    MainTabs fixture;
    WrappingTabWidget& tabs = *fixture.tabs;
    // Lifts the fixed size set by the fixture, without which the resize below would have no
    // effect.
    tabs.setMinimumSize(0, 0);
    tabs.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Large enough for the widest case, 900 px, to lie within the window.
    fixture.window.resize(1000, 1000);
    QVERIFY(fixture.showActive());
    // A tab of the second row, so the new layout also has to keep the rotated row next to the
    // page.
    tabs.setCurrentIndex(7);
    // Taken at the fixture's own size and settings, as the base for the comparisons at the end.
    const QRect pageBefore = tabs.pageRect();
    const int rowsBefore = tabs.rowCount();

    tabs.resize(size);
    if (fontPixels != 11) {
        QFont font = tabs.font();
        font.setPixelSize(fontPixels);
        tabs.setFont(font);
    }
    tabs.setIconSize(QSize(iconExtent, iconExtent));
    // The tag is a plain C string; the QByteArray makes this compare the text and not the
    // pointers.
    if (QTest::currentDataTag() == QByteArray("style without tab shift"))
        style = std::make_unique<ShiftlessStyle>();
    else if (!styleName.isEmpty())
        style.reset(QStyleFactory::create(styleName));
    if (style) {
        tabs.setStyle(style.get());
        // The style is set on the tab widget, and its tab bar must have received it too, since
        // sizes and painting of the tabs depend on it.
        QCOMPARE(tabs.tabBar()->style(), style.get());
    }
    // Lets layout requests that were posted and not yet handled run before anything is measured.
    QCoreApplication::processEvents();

    verifyLayout(tabs);
    if (QTest::currentTestFailed())
        return;
    if (expectedRows > 0)
        QCOMPARE(tabs.rowCount(), expectedRows);
    // Applies to the 300 px case alone: less width has to give more rows than the two at 471 px.
    if (size.width() < kWidth)
        QVERIFY(tabs.rowCount() > rowsBefore);
    QCOMPARE(tabs.pageRect() != pageBefore, pageMoves);
}

void TestWrappingTabWidget::sizeHintsFitContent_data() {
    QTest::addColumn<bool>("minimum");
    QTest::newRow("sizeHint") << false;
    QTest::newRow("minimumSizeHint") << true;
}

void TestWrappingTabWidget::sizeHintsFitContent() {
    QFETCH(bool, minimum);
    QWidget window;
    // Built by hand because the fixture's pages place their children by fixed geometry and have no
    // layout to derive size hints from.
    auto* tabs = new WrappingTabWidget(&window);
    for (int i = 0; i < kCaptions.size(); ++i) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* edit = new QLineEdit;
        // Widths rise from 60 for the first page to 240 for the last, so a hint taken from the
        // first page alone would be too narrow for the others.
        edit->setMinimumWidth(60 + 20 * i);
        layout->addWidget(edit);
        tabs->addTab(page, squareIcon(Qt::red), kCaptions.at(i));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QSize hint = minimum ? tabs->minimumSizeHint() : tabs->sizeHint();
    // At exactly the suggested size the tabs must still show whole and every page must get its own
    // hint, whichever page is current.
    tabs->resize(hint);
    verifyLayout(*tabs);
    if (QTest::currentTestFailed())
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        const QWidget* page = tabs->widget(i);
        // The same kind of hint is compared on both sides: minimum with minimum, preferred with
        // preferred.
        const QSize pageHint = minimum ? page->minimumSizeHint() : page->sizeHint();
        QVERIFY2(tabs->pageRect().width() >= pageHint.width(), qPrintable(tabs->tabText(i)));
        QVERIFY2(tabs->pageRect().height() >= pageHint.height(), qPrintable(tabs->tabText(i)));
    }
}

void TestWrappingTabWidget::clickSelects_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("target");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("expected");

    QTest::newRow("tab in the row behind") << 0 << 7 << Qt::LeftButton << 7;
    QTest::newRow("tab in the same row") << 0 << 3 << Qt::LeftButton << 3;
    QTest::newRow("back to the first row") << 9 << 1 << Qt::LeftButton << 1;
    // For this row and the next the current tab must stay as it is and no signal may be sent.
    QTest::newRow("current tab") << 2 << 2 << Qt::LeftButton << 2;
    QTest::newRow("right button") << 0 << 7 << Qt::RightButton << 0;
}

void TestWrappingTabWidget::clickSelects() {
    QFETCH(int, start);
    QFETCH(int, target);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, expected);

    MainTabs fixture;
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    tabs.setCurrentIndex(start);
    // Watches only from here on, so the switch to the starting tab is not counted.
    QSignalSpy spy(&tabs, &WrappingTabWidget::currentChanged);

    // The widget's tabRect is used as a position inside the bar, which works as long as both share
    // the same top left corner.
    QTest::mouseClick(fixture.bar(), button, {}, tabs.tabRect(target).center());

    QCOMPARE(tabs.currentIndex(), expected);
    QCOMPARE(spy.count(), expected == start ? 0 : 1);
    // The signal's first argument is the new index; without a switch there is no signal to look
    // at.
    if (!spy.isEmpty())
        QCOMPARE(spy.at(0).at(0).toInt(), expected);
    QCOMPARE(tabs.currentWidget(), tabs.widget(expected));
    QVERIFY(tabs.widget(expected)->isVisible());
    // Checks that the page left behind is hidden. When nothing changed, the next page is taken:
    // for the right button case at tab 0 that is page 1.
    QVERIFY(!tabs.widget(start == expected ? (start + 1) % 10 : start)->isVisible());
}

void TestWrappingTabWidget::hoverHighlightsTab_data() {
    QTest::addColumn<int>("hovered");
    QTest::addColumn<bool>("accent");
    // The fixture sets no current tab and these rows expect 0, so 6 lies in the row behind and 2
    // in front beside the selected one.
    QTest::newRow("row behind") << 6 << true;
    QTest::newRow("front row") << 2 << true;
    QTest::newRow("selected tab") << 0 << false;
}

void TestWrappingTabWidget::hoverHighlightsTab() {
    QFETCH(int, hovered);
    QFETCH(bool, accent);
    auto* style = new RecordingStyle;
    MainTabs fixture(style);
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    // The middle of the hovered tab's top line, where the accent is drawn.
    const QPoint edge(tabs.tabRect(hovered).center().x(), tabs.tabRect(hovered).top());
    const QRgb highlight = tabs.palette().color(QPalette::Highlight).rgb();

    QStringList hoveredCaptions;
    QImage image;
    // Paints the widget afresh and refills both image and hoveredCaptions, so the pixel and the
    // states checked afterwards come from the same paint.
    const auto paint = [&] {
        style->tabs.clear();
        image = tabs.grab().toImage();
        hoveredCaptions.clear();
        for (const RecordingStyle::TabPaint& tab : std::as_const(style->tabs))
            if (tab.state & QStyle::State_MouseOver)
                hoveredCaptions.append(tab.caption);
    };

    QTest::mouseMove(fixture.bar(), tabs.tabRect(hovered).center());
    // The comma expression repaints at every poll before comparing. The extra parentheses are
    // needed because the macro would otherwise take the comma as separating two arguments. Exactly
    // one tab may be hovered, the one under the mouse.
    QTRY_VERIFY((paint(), hoveredCaptions == QStringList{kCaptions.at(hovered)}));
    // Fusion draws no hover on tabs, so the control marks the hovered one itself.
    QCOMPARE(image.pixel(edge) == highlight, accent);

    // The pointer moves onto the page, and both the hover state and the accent must vanish.
    QTest::mouseMove(&tabs, tabs.pageRect().center());
    QTRY_VERIFY((paint(), hoveredCaptions.isEmpty()));
    QVERIFY(image.pixel(edge) != highlight);
}

void TestWrappingTabWidget::keyboardSwitchesFromPage_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("expected");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Tab") << 0 << Qt::Key_Tab << ctrl << 1;
    // Stepping forward from the last tab leads to the first, and backward from 0 to 9.
    QTest::newRow("Ctrl+Tab wraps") << 9 << Qt::Key_Tab << ctrl << 0;
    QTest::newRow("Ctrl+Shift+Tab") << 5 << Qt::Key_Backtab << ctrlShift << 4;
    QTest::newRow("Ctrl+Shift+Tab wraps") << 0 << Qt::Key_Backtab << ctrlShift << 9;
    QTest::newRow("Ctrl+Shift+Tab sent as Tab") << 6 << Qt::Key_Tab << ctrlShift << 5;
    QTest::newRow("Ctrl+PageDown") << 4 << Qt::Key_PageDown << ctrl << 5;
    QTest::newRow("Ctrl+PageDown wraps") << 9 << Qt::Key_PageDown << ctrl << 0;
    QTest::newRow("Ctrl+PageUp") << 8 << Qt::Key_PageUp << ctrl << 7;
    QTest::newRow("Ctrl+PageUp wraps") << 0 << Qt::Key_PageUp << ctrl << 9;
    // From page 2 the keys must lead to 3 and 1 even though the focused spin box handles PageUp
    // and PageDown itself. The third row arrives on that page from 3, so the spin box has to
    // receive the focus.
    QTest::newRow("Ctrl+PageDown in a spin box")
        << kSpinBoxPage << Qt::Key_PageDown << ctrl << kSpinBoxPage + 1;
    QTest::newRow("Ctrl+PageUp in a spin box")
        << kSpinBoxPage << Qt::Key_PageUp << ctrl << kSpinBoxPage - 1;
    QTest::newRow("into the spin box page")
        << kSpinBoxPage + 1 << Qt::Key_PageUp << ctrl << kSpinBoxPage;
}

void TestWrappingTabWidget::keyboardSwitchesFromPage() {
    QFETCH(int, start);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, expected);

    MainTabs fixture;
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    // Leave the target page remembering its second field: the switch must still land on the
    // first one.
    tabs.setCurrentIndex(expected);
    // Done while the target page is current, because a field on a hidden page could not take the
    // focus.
    fixture.secondFields.at(expected)->setFocus();
    tabs.setCurrentIndex(start);
    QWidget* field = fixture.firstFields.at(start);
    field->setFocus();
    // Focus may come with a delay, so the key is sent only once the field really has it.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QSignalSpy spy(&tabs, &WrappingTabWidget::currentChanged);

    QTest::keyClick(field, key, modifiers);

    QCOMPARE(tabs.currentIndex(), expected);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QApplication::focusWidget(), fixture.firstFields.at(expected));
    // The key went to the tabs, not into the field it was typed in.
    if (auto* spin = qobject_cast<QSpinBox*>(field))
        QCOMPARE(spin->value(), 50);
    // The casts tell the two kinds of field apart, and just one of them succeeds for a given page.
    // A line edit must still be empty, as the fixture never fills it.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        QCOMPARE(edit->text(), QString());
}

void TestWrappingTabWidget::keyboardOnTabRow_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("expected");

    // Typed as the column is, since Qt Test does not convert a bare enum value to the flags type.
    // The rows show the difference between the keys: arrows stop at the first and last tab,
    // Ctrl+Tab and Ctrl+PageUp wrap.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("Right") << 3 << Qt::Key_Right << none << 4;
    QTest::newRow("Right into the next row") << 4 << Qt::Key_Right << none << 5;
    QTest::newRow("Left") << 5 << Qt::Key_Left << none << 4;
    QTest::newRow("Left at the first tab") << 0 << Qt::Key_Left << none << 0;
    QTest::newRow("Right at the last tab") << 9 << Qt::Key_Right << none << 9;
    QTest::newRow("Home") << 7 << Qt::Key_Home << none << 0;
    QTest::newRow("End") << 2 << Qt::Key_End << none << 9;
    QTest::newRow("Ctrl+Tab") << 9 << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << 0;
    QTest::newRow("Ctrl+PageUp") << 0 << Qt::Key_PageUp
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << 9;
}

void TestWrappingTabWidget::keyboardOnTabRow() {
    QFETCH(int, start);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, expected);

    MainTabs fixture;
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    tabs.setCurrentIndex(start);
    // The focus is set on the bar directly, so this test depends on key handling alone and not on
    // the Tab order.
    fixture.bar()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(fixture.bar()->hasFocus());

    QTest::keyClick(fixture.bar(), key, modifiers);

    QCOMPARE(tabs.currentIndex(), expected);
    // Switching here must not pull the focus into the new page, or a second arrow key would no
    // longer reach the tabs.
    QVERIFY(fixture.bar()->hasFocus());
}

void TestWrappingTabWidget::focusRectOnlyWhenRowFocused() {
    auto* style = new RecordingStyle;
    MainTabs fixture(style);
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    tabs.setCurrentIndex(6);

    // Paints the widget and gives the captions of all tabs that received a focus frame, so a test
    // can demand exactly one or none.
    const auto focusedCaptions = [&] {
        style->tabs.clear();
        tabs.grab();
        QStringList captions;
        for (const RecordingStyle::TabPaint& tab : std::as_const(style->tabs)) {
            if (!tab.focusRect.isNull()) {
                // The caption leads to the tab index and so to the cell the frame must stay in. A
                // mismatch is returned as text, because QVERIFY cannot leave a lambda that returns
                // a value.
                if (!tabs.tabRect(int(kCaptions.indexOf(tab.caption))).contains(tab.focusRect))
                    return QStringList{QStringLiteral("focus rect outside its tab")};
                captions.append(tab.caption);
            }
        }
        return captions;
    };

    fixture.bar()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(fixture.bar()->hasFocus());
    QCOMPARE(focusedCaptions(), QStringList{kCaptions.at(6)});
    // From 6 to 5, so the frame has to move along with the selection.
    QTest::keyClick(fixture.bar(), Qt::Key_Left);
    QCOMPARE(focusedCaptions(), QStringList{kCaptions.at(5)});

    // Page 5 is now current, so its field can take the focus; the selected tab must then lose its
    // frame.
    fixture.firstFields.at(5)->setFocus();
    QTRY_VERIFY(!fixture.bar()->hasFocus());
    QCOMPARE(focusedCaptions(), QStringList());
}

void TestWrappingTabWidget::accessibleTree_data() {
    QTest::addColumn<int>("current");
    QTest::newRow("first tab") << 0;
    // With tab 7 current the rows swap places on screen, while child indices must keep following
    // the tab order.
    QTest::newRow("rows rotated") << 7;
}

void TestWrappingTabWidget::accessibleTree() {
    QFETCH(int, current);
    MainTabs fixture;
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    tabs.setCurrentIndex(current);
    WrappingTabBar* bar = fixture.bar();

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QCOMPARE(list->childCount(), kCaptions.size());
    for (int i = 0; i < kCaptions.size(); ++i) {
        QAccessibleInterface* tab = list->child(i);
        QVERIFY(tab && tab->isValid());
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), kCaptions.at(i));
        const QRect cell = bar->tabRect(i);
        // The accessible side reports screen coordinates, so the cell is mapped from the bar
        // before comparing.
        QCOMPARE(tab->rect(), QRect(bar->mapToGlobal(cell.topLeft()), cell.size()));
        // The state is a bit field, which cannot be bound to the reference QCOMPARE takes, hence
        // the conversion to bool.
        QCOMPARE(bool(tab->state().selected), i == current);
        // Pointers are compared, so parent and children must be the very same interface objects
        // each time they are asked for.
        QCOMPARE(tab->parent(), list);
        QCOMPARE(list->indexOfChild(tab), i);
        QCOMPARE(list->child(i), tab);
        const QPoint centre = tab->rect().center();
        // childAt takes a screen position; the centre of each tab must lead back to that tab and
        // not to one in the other row.
        QCOMPARE(list->childAt(centre.x(), centre.y()), tab);
    }
}

void TestWrappingTabWidget::accessiblePressSelects_data() {
    QTest::addColumn<int>("target");
    // Neither target is the starting tab, so the press must cause exactly one change.
    QTest::newRow("row behind") << 7;
    QTest::newRow("front row") << 3;
}

void TestWrappingTabWidget::accessiblePressSelects() {
    QFETCH(int, target);
    MainTabs fixture;
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    QSignalSpy spy(&tabs, &WrappingTabWidget::currentChanged);

    QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(fixture.bar())->child(target);
    QVERIFY(tab);
    QAccessibleActionInterface* action = tab->actionInterface();
    QVERIFY(action);
    // Other actions may be offered as well, as long as pressing is among them.
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());

    QCOMPARE(tabs.currentIndex(), target);
    QCOMPARE(spy.count(), 1);
    // Read through the interface obtained before the press, so it must report the present state of
    // the tab.
    QVERIFY(tab->state().selected);
    QCOMPARE(tabs.currentWidget(), tabs.widget(target));
}

void TestWrappingTabWidget::deletingPageRemovesTab_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("removed");
    // A caption and not an index, because removing a page shifts the indices after it.
    QTest::addColumn<QString>("expectedCurrent");

    // Page 7 stays current although it moves to index 6. When the current page itself goes, the
    // next one follows (4 gives the caption of 5), or the previous one if it was the last (9 gives
    // that of 8).
    QTest::newRow("before the current") << 7 << 2 << kCaptions.at(7);
    QTest::newRow("after the current") << 2 << 7 << kCaptions.at(2);
    QTest::newRow("the current") << 4 << 4 << kCaptions.at(5);
    QTest::newRow("the current, last") << 9 << 9 << kCaptions.at(8);
}

void TestWrappingTabWidget::deletingPageRemovesTab() {
    QFETCH(int, current);
    QFETCH(int, removed);
    QFETCH(QString, expectedCurrent);

    MainTabs fixture;
    WrappingTabWidget& tabs = *fixture.tabs;
    QVERIFY(fixture.showActive());
    tabs.setCurrentIndex(current);

    // The page is deleted directly with no call to the tab widget, which has to notice this by
    // itself and drop the tab.
    delete tabs.widget(removed);

    QCOMPARE(tabs.count(), kCaptions.size() - 1);
    // Each remaining page must still sit under its own caption; had only one of the two lists
    // shrunk, all pairs after the gap would be off by one.
    for (int i = 0; i < tabs.count(); ++i)
        QCOMPARE(tabs.widget(i)->objectName(), tabs.tabText(i));
    QCOMPARE(tabs.currentWidget()->objectName(), expectedCurrent);
    // Page and tab are checked apart, since the right page could be shown while another tab is
    // marked as current.
    QCOMPARE(tabs.tabText(tabs.currentIndex()), expectedCurrent);
    // Nine tabs are left, and they must again fill their rows without a hole where the removed one
    // was.
    verifyLayout(tabs);
}

// Supplies main() with a QApplication, which widgets need. The include after it is required
// because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestWrappingTabWidget)
#include "tst_wrappingtabwidget.moc"
