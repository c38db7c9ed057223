// The main window's tabs: two justified rows with the current tab's row next to the page, the
// captions and pictures drawn whole, click, hover, the keyboard from a field and on the tab row,
// and what assistive technology sees.
#include <QAccessible>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionTab>

#include "kvarilan/catalogue.h"
#include "uitest.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

// In tab order: kCaptions[i] is what tab i must show, so an index here, in the strip and in the
// accessible children means the same tab.
const QStringList kCaptions = {"Длинна",      "Масса", "Объем",   "Скорость", "Площадь",
                               "Температура", "Угол",  "Энергия", "Мощность", "Давление"};

// Records, per tab, what the strip asks the style to draw.
class RecordingStyle : public QProxyStyle {
  public:
    // One tab's drawing, filled in as the calls arrive. A rectangle stays null if the style was
    // never asked to draw that part, which is how the focus test tells a tab without a focus
    // rectangle.
    struct TabPaint {
        QString caption;
        QRect picture;
        QRect text;
        QString shownText;
        QRect focusRect;
    };

    // Wraps a new instance of the application's style. QProxyStyle takes ownership of the style it
    // is given, so handing it QApplication::style() itself would delete the application's style
    // along with this one.
    RecordingStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The record must be added before the call is passed on: pictures, texts and focus
        // rectangles drawn from here until the next tab option are credited to the last record.
        // The cast gives null for options of other kinds, which add nothing.
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option))
            tabs.append({tab->text, {}, {}, {}, {}});
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                        const QPixmap& pixmap) const override {
        // Drawing that comes before any tab has no record to go to, and last() must not be called
        // on an empty list.
        if (!tabs.isEmpty())
            tabs.last().picture = rect;
        QProxyStyle::drawItemPixmap(painter, rect, alignment, pixmap);
    }
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text, QPalette::ColorRole role) const override {
        if (!tabs.isEmpty()) {
            tabs.last().text = rect;
            tabs.last().shownText = text;
        }
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // A focus rectangle carries no caption of its own here, so it is taken to belong to the
        // tab recorded last.
        if (element == PE_FrameFocusRect && !tabs.isEmpty())
            tabs.last().focusRect = option->rect;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // Gives the first record with this caption, or null if the tab was not drawn. The pointer
    // leads into the list, so it holds only until the list is cleared or the next tab is painted.
    const TabPaint* find(const QString& caption) const {
        for (const TabPaint& tab : tabs) {
            if (tab.caption == caption)
                return &tab;
        }
        return nullptr;
    }

    // Mutable because the drawing overrides are const. Records pile up over successive paintings,
    // so a test clears the list before the grab it wants to read.
    mutable QList<TabPaint> tabs;
};

}  // namespace

// Qt Test runs each private slot as a test, once for every row its _data slot adds, while the
// helpers stay outside the slots so that they are not run. All of them work on windows_, which is
// made anew for each row, so no row inherits the current tab, focus or style of another.
class TestTabControl : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Windows> windows_;

    TabControl& tabs() { return *windows_->form1.pageControl(); }
    TabStrip* strip() { return tabs().strip(); }
    // The height in the strip at which the page's frame begins: the strip's lowest
    // PM_TabBarBaseOverlap pixels lie over the page. A strip 50 high with an overlap of 2 would
    // give 48.
    int frameEdge() {
        return strip()->height() - strip()->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap);
    }
    // A page's first or second field, which the Tab key visits in that order.
    ValueField* field(int page, std::size_t nth) {
        // The page number doubles as the index of its category, and the unit's code finds the
        // field. Neither index is checked, so the page must exist and its category must have more
        // than nth units.
        const auto units = kvarilan::Categories()[static_cast<std::size_t>(page)].units;
        return windows_->form1.field(units[nth].code);
    }

  private slots:
    // Qt Test calls init() before and cleanup() after every test function and every data row.
    void init() { windows_ = ShowWindows(); }
    void cleanup() { windows_.reset(); }

    void rowsFillTheWidthAndTheCurrentRowJoinsThePage_data() {
        // The rows take both ends and the inside, since the ends of a row are where the layout
        // starts, stops or breaks to the next.
        QTest::addColumn<int>("current");
        QTest::newRow("first tab, first row") << 0;
        QTest::newRow("last of first row") << 4;
        QTest::newRow("first of second row") << 5;
        QTest::newRow("inside second row") << 7;
        QTest::newRow("last tab") << 9;
    }

    void rowsFillTheWidthAndTheCurrentRowJoinsThePage() {
        QFETCH(int, current);
        tabs().setCurrentIndex(current);
        QCOMPARE(tabs().count(), kCaptions.size());
        // Heights grow downwards, so the row next to the page is the one with the greatest top,
        // and no cell may start lower than the current tab's.
        const int frontTop = strip()->tabRect(current).top();
        QList<int> rowTops;
        for (int i = 0; i < tabs().count(); ++i) {
            const QRect cell = strip()->tabRect(i);
            QVERIFY(strip()->rect().contains(cell));
            QVERIFY(cell.top() <= frontTop);
            // Tabs 1-5 and 6-10 make the rows; the current tab's row is the one in front.
            QCOMPARE(cell.top() == frontTop, (i < 5) == (current < 5));
            const bool firstInRow = i == 0 || i == 5;
            // QRect::right() is the last column inside the cell, hence the + 1: a cell 80 wide at
            // 0 ends at 79 and its neighbour must start at 80, with neither gap nor overlap.
            // Together with the check of each row's last tab, this proves that the row fills the
            // width.
            QCOMPARE(cell.left(), firstInRow ? 0 : strip()->tabRect(i - 1).right() + 1);
            if (i == 4 || i == 9)
                QCOMPARE(cell.right(), strip()->width() - 1);
            if (!rowTops.contains(cell.top()))
                rowTops << cell.top();
        }
        // The loop compares tops only with the front row's; this count also makes the tabs behind
        // share a single top.
        QCOMPARE(rowTops.size(), 2);
        QVERIFY(strip()->tabRect(current).bottom() + 1 >= frameEdge());

        // The current tab covers the frame's top edge; the other front-row tabs sit on it.
        const QImage image = tabs().grab().toImage();
        // A height just inside the page, whose colour stands for the page's ground in the
        // comparison below.
        const int inside = tabs().widget(current)->mapTo(&tabs(), QPoint(0, 0)).y() + 3;
        for (int i = 0; i < tabs().count(); ++i) {
            // The row behind does not touch the page, so its tabs say nothing about the frame.
            if (strip()->tabRect(i).top() != frontTop)
                continue;
            const int x = strip()->tabRect(i).center().x();
            // Where the tab covers the frame, the pixel on the edge has the page's colour; where
            // the frame's line shows, it differs. Only the current tab may match.
            const bool joined = image.pixel(x, frameEdge()) == image.pixel(x, inside);
            QVERIFY2(joined == (i == current), qPrintable(kCaptions[i]));
        }
    }

    void captionsAndPicturesShowWhole_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < kCaptions.size(); ++i)
            QTest::newRow(qPrintable(kCaptions[i])) << i;
    }

    void captionsAndPicturesShowWhole() {
        QFETCH(int, index);
        RecordingStyle style;
        strip()->setStyle(&style);
        const QFontMetrics metrics(strip()->font());
        // Current and not, in the front row and the row behind: the label sits differently.
        for (const int current : {index, (index + 5) % 10, (index + 1) % 10}) {
            // For tab 3 the loop brings 3, 8 and 4 to the front: the tab itself, then the other
            // row, then a neighbour in its own row. For tabs 4 and 9 the third choice falls in the
            // other row too.
            tabs().setCurrentIndex(current);
            // Drops what earlier paintings recorded, as find() gives the first match and would
            // otherwise return a stale one.
            style.tabs.clear();
            strip()->grab();
            const RecordingStyle::TabPaint* paint = style.find(kCaptions[index]);
            QVERIFY(paint);
            // A caption shortened to fit would be drawn as a different text, so equality here
            // rules out eliding, and the width check below rules out clipping by the rectangle.
            QCOMPARE(paint->shownText, kCaptions[index]);
            const QRect cell = strip()->tabRect(index);
            QVERIFY(cell.contains(paint->text));
            QVERIFY(cell.contains(paint->picture));
            QCOMPARE(paint->picture.size(), QSize(16, 16));
            QVERIFY(!paint->picture.intersects(paint->text));
            QVERIFY(paint->text.width() >= metrics.horizontalAdvance(kCaptions[index]));
            QVERIFY(paint->text.bottom() < frameEdge());
        }
        // setStyle() does not take ownership, and the strip outlives this local style until
        // cleanup(), so the strip is put back on the application's style first.
        strip()->setStyle(nullptr);
    }

    void clickSelects_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("target");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("tab in the row behind") << 0 << 7 << Qt::LeftButton << 7;
        QTest::newRow("tab in the same row") << 0 << 3 << Qt::LeftButton << 3;
        QTest::newRow("back to the first row") << 9 << 1 << Qt::LeftButton << 1;
        QTest::newRow("current tab") << 2 << 2 << Qt::LeftButton << 2;
        QTest::newRow("right button") << 0 << 7 << Qt::RightButton << 0;
    }

    void clickSelects() {
        QFETCH(int, start);
        QFETCH(int, target);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, expected);
        tabs().setCurrentIndex(start);
        // Made after the starting tab is set, so that it counts only what the click causes.
        QSignalSpy spy(&tabs(), &TabControl::currentChanged);
        QTest::mouseClick(strip(), button, {}, strip()->tabRect(target).center());
        QCOMPARE(tabs().currentIndex(), expected);
        QCOMPARE(spy.count(), expected == start ? 0 : 1);
        QVERIFY(tabs().widget(expected)->isVisible());
        // After a change the page left behind must be hidden. When nothing changed there is no
        // such page, so the next one is tried instead: start 2, expected 2 looks at page 3, and
        // the % 10 keeps the index in range.
        QVERIFY(!tabs().widget(start == expected ? (start + 1) % 10 : start)->isVisible());
    }

    // Fusion marks no tab under the mouse, so the strip draws an accent along its top edge.
    void hoverHighlightsTheTab_data() {
        // The rows rely on tab 0 being current in a new window, as the test does not set it: 6 is
        // then in the row behind, 2 in front.
        QTest::addColumn<int>("hovered");
        QTest::addColumn<bool>("accent");
        QTest::newRow("row behind") << 6 << true;
        QTest::newRow("front row") << 2 << true;
        QTest::newRow("current tab") << 0 << false;
    }

    void hoverHighlightsTheTab() {
        QFETCH(int, hovered);
        QFETCH(bool, accent);
        const QRect cell = strip()->tabRect(hovered);
        const QPoint edge(cell.center().x(), cell.top());
        const QRgb highlight = strip()->palette().color(QPalette::Highlight).rgb();
        // Grabs the strip anew on each call, so that every check sees the present painting and not
        // one from before the mouse moved.
        auto accentShown = [&] { return strip()->grab().toImage().pixel(edge) == highlight; };
        QVERIFY(!accentShown());
        QTest::mouseMove(strip(), cell.center());
        KVARILAN_TRY_COMPARE(accentShown(), accent);
        QTest::mouseMove(&tabs(), QPoint(tabs().width() / 2, tabs().height() / 2));
        KVARILAN_TRY_VERIFY(!accentShown());
    }

    void keysFromAFieldSwitchTabs_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("expected");
        // Typed as the flags and not the single enumerator, because the type streamed into a row
        // must be exactly that of its column.
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("Ctrl+Tab") << 0 << Qt::Key_Tab << ctrl << 1;
        QTest::newRow("Ctrl+Tab wraps") << 9 << Qt::Key_Tab << ctrl << 0;
        // Qt usually reports Shift+Tab as Key_Backtab, but the same press can arrive as Key_Tab
        // with Shift held; both forms must go backwards.
        QTest::newRow("Ctrl+Shift+Tab") << 5 << Qt::Key_Backtab << ctrlShift << 4;
        QTest::newRow("Ctrl+Shift+Tab wraps") << 0 << Qt::Key_Backtab << ctrlShift << 9;
        QTest::newRow("Ctrl+Shift+Tab sent as Tab") << 6 << Qt::Key_Tab << ctrlShift << 5;
        QTest::newRow("Ctrl+PageDown") << 4 << Qt::Key_PageDown << ctrl << 5;
        QTest::newRow("Ctrl+PageDown wraps") << 9 << Qt::Key_PageDown << ctrl << 0;
        QTest::newRow("Ctrl+PageUp") << 8 << Qt::Key_PageUp << ctrl << 7;
        QTest::newRow("Ctrl+PageUp wraps") << 0 << Qt::Key_PageUp << ctrl << 9;
    }

    void keysFromAFieldSwitchTabs() {
        QFETCH(int, start);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, expected);
        // The target page remembers its second field: the switch still lands on the first.
        tabs().setCurrentIndex(expected);
        // Setting the focus works only while the page is shown, hence the visit to the target page
        // before the starting one.
        field(expected, 1)->setFocus();
        tabs().setCurrentIndex(start);
        ValueField* from = field(start, 0);
        from->setFocus();
        KVARILAN_TRY_COMPARE(QApplication::focusWidget(), from);
        QSignalSpy spy(&tabs(), &TabControl::currentChanged);

        QTest::keyClick(from, key, modifiers);

        QCOMPARE(tabs().currentIndex(), expected);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(QApplication::focusWidget(), field(expected, 0));
        // The key went to the tabs, not into the field it was typed in.
        QCOMPARE(from->text(), QString());
    }

    // The tab row is one stop of the Tab key, after the page's last field.
    void keysOnTheTabRow_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("expected");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("Right") << 3 << Qt::Key_Right << none << 4;
        QTest::newRow("Right into the next row") << 4 << Qt::Key_Right << none << 5;
        QTest::newRow("Left") << 5 << Qt::Key_Left << none << 4;
        // The arrows stop at the first and last tab, whereas the Ctrl keys wrap round here just as
        // they do from a field.
        QTest::newRow("Left at the first tab") << 0 << Qt::Key_Left << none << 0;
        QTest::newRow("Right at the last tab") << 9 << Qt::Key_Right << none << 9;
        QTest::newRow("Home") << 7 << Qt::Key_Home << none << 0;
        QTest::newRow("End") << 2 << Qt::Key_End << none << 9;
        QTest::newRow("Ctrl+Tab") << 9 << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier)
                                  << 0;
        QTest::newRow("Ctrl+PageUp")
            << 0 << Qt::Key_PageUp << Qt::KeyboardModifiers(Qt::ControlModifier) << 9;
    }

    void keysOnTheTabRow() {
        QFETCH(int, start);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, expected);
        tabs().setCurrentIndex(start);
        field(start, 0)->setFocus(Qt::TabFocusReason);
        // Stepping back from the page's first field reaches the tab row, because the Tab order is
        // a ring in which the row follows the last field and so precedes the first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        KVARILAN_TRY_VERIFY(strip()->hasFocus());

        QTest::keyClick(strip(), key, modifiers);

        QCOMPARE(tabs().currentIndex(), expected);
        // Unlike a switch from a field, which moves the focus to the new page's first field, a
        // switch from the row leaves the focus there, so the keys can be pressed again.
        QVERIFY(strip()->hasFocus());
    }

    void theFocusRectMarksTheCurrentTabWhileTheRowHasFocus() {
        RecordingStyle style;
        strip()->setStyle(&style);
        tabs().setCurrentIndex(6);
        // Paints the strip afresh and lists the captions of the tabs given a focus rectangle, so
        // one comparison shows both that the right tab has it and that no other does.
        auto focusedCaptions = [&] {
            style.tabs.clear();
            strip()->grab();
            QStringList captions;
            for (const RecordingStyle::TabPaint& tab : std::as_const(style.tabs)) {
                if (tab.focusRect.isNull())
                    continue;
                // A list that matches no caption makes the caller's comparison fail and print the
                // reason; a QVERIFY cannot be used in a lambda that returns a value.
                if (!strip()->tabRect(int(kCaptions.indexOf(tab.caption))).contains(tab.focusRect))
                    return QStringList{QStringLiteral("focus rect outside its tab")};
                captions << tab.caption;
            }
            return captions;
        };
        strip()->setFocus(Qt::TabFocusReason);
        KVARILAN_TRY_VERIFY(strip()->hasFocus());
        QCOMPARE(focusedCaptions(), QStringList{kCaptions[6]});
        QTest::keyClick(strip(), Qt::Key_Left);
        QCOMPARE(focusedCaptions(), QStringList{kCaptions[5]});
        // Left has made 5 the current tab, so the field must come from page 5, as one on a hidden
        // page could not take the focus.
        field(5, 0)->setFocus();
        KVARILAN_TRY_VERIFY(!strip()->hasFocus());
        QCOMPARE(focusedCaptions(), QStringList());
        strip()->setStyle(nullptr);
    }

    void assistiveTechnologySeesAPageTabList_data() {
        QTest::addColumn<int>("current");
        QTest::newRow("first tab") << 0;
        // With tab 7 current the second row is in front, so position on screen no longer follows
        // the index, yet the children must still come in index order.
        QTest::newRow("rows rotated") << 7;
    }

    void assistiveTechnologySeesAPageTabList() {
        QFETCH(int, current);
        tabs().setCurrentIndex(current);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->childCount(), kCaptions.size());
        for (int i = 0; i < kCaptions.size(); ++i) {
            QAccessibleInterface* tab = list->child(i);
            QVERIFY(tab && tab->isValid());
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), kCaptions[i]);
            const QRect cell = strip()->tabRect(i);
            // Accessible rectangles are in screen coordinates, so the cell's corner is mapped from
            // the strip; childAt() below takes a screen point likewise.
            QCOMPARE(tab->rect(), QRect(strip()->mapToGlobal(cell.topLeft()), cell.size()));
            QCOMPARE(bool(tab->state().selected), i == current);
            QCOMPARE(tab->parent(), list);
            QCOMPARE(list->indexOfChild(tab), i);
            // Asking again must give the same interface object, not a new one for each request, or
            // a client could not recognise a tab it already holds.
            QCOMPARE(list->child(i), tab);
            const QPoint centre = tab->rect().center();
            QCOMPARE(list->childAt(centre.x(), centre.y()), tab);
        }
    }

    void pressingATabForAssistiveTechnologySelectsIt_data() {
        QTest::addColumn<int>("target");
        // Neither target is tab 0, the one current at the start, so each press must cause exactly
        // one change.
        QTest::newRow("row behind") << 7;
        QTest::newRow("front row") << 3;
    }

    void pressingATabForAssistiveTechnologySelectsIt() {
        QFETCH(int, target);
        QSignalSpy spy(&tabs(), &TabControl::currentChanged);
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(strip())->child(target);
        QAccessibleActionInterface* action = tab->actionInterface();
        QVERIFY(action);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tabs().currentIndex(), target);
        QCOMPARE(spy.count(), 1);
        // Read through the interface obtained before the press: its state must follow the strip,
        // not keep what was true when it was made.
        QVERIFY(tab->state().selected);
        QVERIFY(tabs().widget(target)->isVisible());
    }
};

KVARILAN_UI_TEST_MAIN(TestTabControl)
#include "tst_tabcontrol.moc"
