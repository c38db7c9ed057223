// The main window as a user meets it: typing, pasting, red fields, the overflow report, focus,
// keyboard order, tabs, the decimal separator, accessible names, the pages' rows, menus and
// toolbar.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "forms/UnitPage.h"
#include "kvarilan/catalogue.h"
#include "kvarilan/convert.h"
#include "kvarilan/numbertext.h"
#include "uitest.h"

using namespace kvarilan;
using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

using Texts = std::map<UnitCode, QString>;
// Drives the main window with synthetic keys, clipboard pastes, clicks and triggered actions, then
// compares field texts, colours, focus and geometry with the conversion core, the layout tables or
// fixed values. Qt Test calls init() before each test row and cleanup() after it, so a row starts
// with fresh windows, the Russian locale and no recorded reports. Most tests reach a field by its
// unit code, type or paste through the helpers, and snapshot a whole tab as a map from code to
// text. Registering that map with the meta-type system lets a data table carry one as a column.
Q_DECLARE_METATYPE(Texts)

class TestMainWindow : public QObject {
    Q_OBJECT

  private:
    // Owns all the windows of the running test. Any field, label or form pointer taken from it
    // dangles once it is reset or reassigned.
    std::unique_ptr<Windows> windows_;

    TForm1& form() { return windows_->form1; }
    // Looking a field up also builds its page, which tests rely on before they search for that
    // page's labels and boxes by name.
    ValueField* edit(UnitCode code) { return form().field(code); }

    // Brings the field's tab forward and gives it the focus as the Tab key would.
    ValueField* focusField(UnitCode code) {
        ValueField* field = edit(code);
        ShowPageOf(form(), field);
        // The page has to be in front first, because a hidden widget does not take the focus at
        // once. The Tab reason makes the field select its text, so typing afterwards replaces what
        // was there. If the field already has the focus, this call changes nothing and selects
        // nothing.
        field->setFocus(Qt::TabFocusReason);
        return field;
    }

    // Sends one key at a time, so each prefix is a text change of its own: "12,5" passes through
    // "1", "12" and "12," before it is complete. Use pasteInto() where those intermediate results
    // would disturb the check.
    void typeInto(UnitCode code, const QString& text) {
        ValueField* field = focusField(code);
        QTest::keyClicks(field, text);
    }

    // One change of the whole text, as a paste makes it.
    void pasteInto(UnitCode code, const QString& text) {
        ValueField* field = focusField(code);
        QApplication::clipboard()->setText(text);
        // Selecting everything first makes the paste replace the old text instead of inserting at
        // the caret.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    // Includes the source field as well as the results, so comparing two snapshots also catches a
    // change to the typed text.
    Texts textsOf(Category category) {
        Texts texts;
        for (const Unit& unit : CategoryInfoOf(category).units)
            texts[unit.code] = edit(unit.code)->text();
        return texts;
    }

  private slots:
    void init() {
        // The separator test switches the locale for the whole process, so it is set back here.
        // The literals in the other tests use the decimal comma.
        UseLocale(QLocale(QLocale::Russian, QLocale::Russia));
        // The record outlives a single test; without clearing it, an overflow reported earlier
        // would fail the tests that count reports.
        RecordedReports() = {};
        windows_ = ShowWindows();
    }

    // Runs after a failed test too, so the old windows are gone before init() shows the next set.
    void cleanup() { windows_.reset(); }

    void startsEmptyWithTheCaretInTheMetreField() {
        QCOMPARE(form().pageControl()->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), edit(1));
        for (const CategoryInfo& info : Categories()) {
            for (const Unit& unit : info.units) {
                QVERIFY2(edit(unit.code) != nullptr, qPrintable(QString::number(unit.code)));
                QVERIFY(edit(unit.code)->text().isEmpty());
                // An untouched empty field is not red, whereas a field emptied by the user is;
                // deletingTheWholeTextTurnsRedAndLeavesTheOthers checks the other half.
                QVERIFY(!IsRed(edit(unit.code)));
            }
        }
        QCOMPARE(form().windowTitle(), QStringLiteral("Кварилан"));
    }

    // The window shows what the core writes: every other field of the tab, and the typed text
    // kept as typed. One row per tab, each through its own unit.
    void everyTabConvertsAsTheCoreDoes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        QTest::newRow("length_foot") << 2 << "12,5";
        QTest::newRow("mass_gram") << 22 << "1000";
        QTest::newRow("volume") << 43 << "2,5";
        QTest::newRow("speed") << 61 << "36";
        QTest::newRow("area") << 84 << "0,5";
        QTest::newRow("temperature_kelvin") << 102 << "273,15";
        QTest::newRow("angle_zero") << 121 << "0";
        QTest::newRow("energy_negative") << 141 << "-2,5";
        QTest::newRow("power_last_unit") << 168 << "1E-3";
        // Reformatting the source field would turn "1,50" into "1,5", so this row shows that the
        // typed text is left alone.
        QTest::newRow("pressure_keeps_trailing_zero") << 181 << "1,50";
    }

    void everyTabConvertsAsTheCoreDoes() {
        QFETCH(int, code);
        QFETCH(QString, typed);
        const Category category = CategoryOf(code);
        Texts expected;
        // Every unit starts as empty text, so a field that the core does not write must stay empty
        // in the window too. This has to come before Convert(), or it would wipe the recorded
        // results.
        for (const Unit& unit : CategoryInfoOf(category).units)
            expected[unit.code] = QString();
        expected[code] = typed;
        auto record = [&](UnitCode target, std::string_view text) {
            // A string_view need not end in a zero byte, so the length is passed along.
            expected[target] = QString::fromUtf8(text.data(), qsizetype(text.size()));
        };
        // The expected texts come from calling the core directly, not from literals, so this test
        // checks the wiring of the window and not the arithmetic. The typed text must parse, since
        // value() is taken unchecked.
        Convert(code, ParseNumber(typed.toStdString()).value(), record);

        typeInto(code, typed);
        // Compares the whole tab at once, after the last key. Results of the shorter prefixes must
        // have been overwritten by then.
        QCOMPARE(textsOf(category), expected);
        QVERIFY(!IsRed(edit(code)));
        QVERIFY(RecordedReports().texts.isEmpty());
    }

    // Keys can reach the focus field of a window that is not active (no window manager, a tool
    // typing into it); they convert all the same.
    void theFocusFieldConvertsWhileTheWindowIsInactive() {
        ValueField* field = focusField(1);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Confirms the precondition: if the form were still active, the keys below would prove
        // nothing about an inactive window.
        QVERIFY(!form().isActiveWindow());
        QTest::keyClicks(field, QStringLiteral("2"));
        // Field 4 holds 39,37 for each 1 in field 1, so 2 gives 78,74.
        QCOMPARE(edit(4)->text(), QStringLiteral("78,74"));
    }

    void everyKeystrokeConvertsAndAFailedEditOnlyTurnsRed() {
        typeInto(1, QStringLiteral("1"));
        QCOMPARE(edit(2)->text(), QStringLiteral("3,281"));
        QTest::keyClicks(edit(1), QStringLiteral("2"));
        const Texts forTwelve = textsOf(Category::Length);
        // 12 times roughly 3,2808 is 39,37 at four significant digits. The value replaces the
        // 3,281 written after the first key, so the second key converted as well.
        QCOMPARE(forTwelve.at(2), QStringLiteral("39,37"));
        QTest::keyClicks(edit(1), QStringLiteral("a"));
        QVERIFY(IsRed(edit(1)));
        Texts expected = forTwelve;
        // Only the edited field may differ from the snapshot: the results for 12 stay although the
        // text is now "12a".
        expected[1] = QStringLiteral("12a");
        QCOMPARE(textsOf(Category::Length), expected);
        // Back to a number: the colour returns to normal and the conversion runs again.
        QTest::keyClick(edit(1), Qt::Key_Backspace);
        QVERIFY(!IsRed(edit(1)));
        QCOMPARE(edit(2)->text(), QStringLiteral("39,37"));
    }

    void deletingTheWholeTextTurnsRedAndLeavesTheOthers() {
        typeInto(41, QStringLiteral("2"));
        const Texts before = textsOf(Category::Volume);
        QTest::keyClick(edit(41), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit(41), Qt::Key_Delete);
        QVERIFY(edit(41)->text().isEmpty());
        // Empty text counts as a failed edit, not as zero, so the results computed for 2 stay in
        // the other fields.
        QVERIFY(IsRed(edit(41)));
        Texts expected = before;
        expected[41] = QString();
        QCOMPARE(textsOf(Category::Volume), expected);
    }

    void aRedFieldKeepsItsColourWhenAResultArrives() {
        typeInto(62, QStringLiteral("x"));
        QVERIFY(IsRed(edit(62)));
        typeInto(61, QStringLiteral("36"));
        QCOMPARE(edit(62)->text(), QStringLiteral("10"));
        // Writing a result into a field does not re-evaluate its colour: 36 in field 61 puts a
        // valid 10 into field 62, yet the red from the "x" remains. Clearing the colour whenever
        // text is set would break this.
        QVERIFY(IsRed(edit(62)));
        QVERIFY(!IsRed(edit(61)));
    }

    void pastingConvertsExactlyAsTyping() {
        QApplication::clipboard()->setText(QStringLiteral("2,5"));
        ValueField* field = focusField(1);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("2,5"));
        const Texts pasted = textsOf(Category::Length);
        // Fresh windows keep the pasted results from passing as typed ones. The new set is created
        // before the old one is destroyed, and the field pointer above must not be used after this
        // line.
        windows_ = ShowWindows();
        typeInto(1, QStringLiteral("2,5"));
        QCOMPARE(textsOf(Category::Length), pasted);
        // Pins one real value, since two equally empty tabs would also compare equal: 2,5 times
        // 39,37 is 98,425, shown as 98,43.
        QCOMPARE(pasted.at(4), QStringLiteral("98,43"));
    }

    void overflowReachesTheReportAfterTheEarlierFields_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        // Lists just the fields worth checking, not the whole tab. Units are written in list order
        // until one overflows, so earlier fields hold results and the overflowing one stays empty.
        QTest::addColumn<Texts>("expected");
        // 1E300 m is beyond the double range only in angstroms, the last unit.
        QTest::newRow("length") << 1 << "1E300"
                                << Texts{{2, "3,281E0300"}, {14, "6,689E0288"}, {15, ""}};
        // 1E308 m is beyond it in feet already: nothing is written.
        QTest::newRow("length_first_unit") << 1 << "1E308" << Texts{{2, ""}, {15, ""}};
        // 1E308 times 1,25 is still below the double limit of about 1,8E308, so 101 and 102 are
        // written; the result for 103 goes past the limit and its field stays empty.
        QTest::newRow("temperature")
            << 104 << "1E308" << Texts{{101, "1,25E0308"}, {102, "1,25E0308"}, {103, ""}};
    }

    void overflowReachesTheReportAfterTheEarlierFields() {
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(Texts, expected);
        // Pasted, not typed: the prefix "1E30" would convert successfully and fill the fields that
        // the table expects to be empty.
        pasteInto(code, typed);
        for (const auto& [target, text] : expected)
            QCOMPARE(edit(target)->text(), text);
        // Comparing the whole list also proves that one overflow gives exactly one report, not one
        // for each unit left over.
        QCOMPARE(RecordedReports().texts, QStringList{"Floating point overflow."});
        QCOMPARE(
            RecordedReports().captions,
            QStringList{Application::TitleFromExecutable(QCoreApplication::applicationFilePath())});
        // The program goes on.
        QTest::keyClick(edit(code), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit(code), QStringLiteral("1"));
        // Looks at a target field, not at the source: 2 for the length rows, 101 for temperature.
        // In the length_first_unit row field 2 was empty until now, so its text must come from
        // this new conversion.
        QVERIFY(!edit(code == 1 ? 2 : 101)->text().isEmpty());
    }

    void lengthTabVisitsTheAngstromBeforeTheAstronomicalUnit() {
        // Field 1 has the focus at the start, so 14 presses of Tab visit all 15 length fields.
        QList<UnitCode> visited{1};
        for (int i = 0; i < 14; ++i) {
            // Each key goes to whichever widget holds the focus now, so the walk follows the real
            // tab chain. The check below stops it if the focus lands on something other than a
            // value field.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* field = qobject_cast<ValueField*>(QApplication::focusWidget());
            QVERIFY(field);
            visited << field->code();
        }
        QCOMPARE(visited, (QList<UnitCode>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14}));
    }

    void focusByKeyboardSelectsTheWholeText() {
        typeInto(1, QStringLiteral("12"));
        QTest::keyClick(edit(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), edit(2));
        QCOMPARE(edit(2)->selectedText(), edit(2)->text());
        // Field 2 holds 39,37 at this point. Because all of it is selected, the key replaces it
        // with "1" and field 2 becomes the source, which turns the typed 12 in field 1 into
        // 0,3048.
        QTest::keyClicks(edit(2), QStringLiteral("1"));
        QCOMPARE(edit(2)->text(), QStringLiteral("1"));
        QCOMPARE(edit(1)->text(), QStringLiteral("0,3048"));
    }

    void textsPersistAcrossTabSwitches() {
        typeInto(1, QStringLiteral("5"));
        // Leaves a red field on a second tab, so the colour is tested across the switches along
        // with the texts.
        typeInto(101, QStringLiteral("abc"));
        const Texts length = textsOf(Category::Length);
        const Texts temperature = textsOf(Category::Temperature);
        for (int i = 0; i < form().pageControl()->count(); ++i)
            form().pageControl()->setCurrentIndex(i);
        form().pageControl()->setCurrentIndex(0);
        QCOMPARE(textsOf(Category::Length), length);
        QCOMPARE(textsOf(Category::Temperature), temperature);
        QVERIFY(IsRed(edit(101)));
    }

    void theSeparatorFollowsTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("foot");
        // The same number with the other separator, which must be refused and not read as a
        // grouped or truncated number.
        QTest::addColumn<QString>("rejected");
        QTest::newRow("russian") << QLocale(QLocale::Russian) << "2,5"
                                 << "8,202"
                                 << "2.5";
        QTest::newRow("c") << QLocale::c() << "2.5"
                           << "8.202"
                           << "2,5";
        QTest::newRow("english") << QLocale(QLocale::English) << "2.5"
                                 << "8.202"
                                 << "2,5";
    }

    void theSeparatorFollowsTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, foot);
        QFETCH(QString, rejected);
        // The windows already exist here, so the fields have to follow a locale that changes after
        // they were built.
        UseLocale(locale);
        pasteInto(1, typed);
        QCOMPARE(edit(2)->text(), foot);
        // Field 3 already holds a result from the first paste. The refused text must turn it red
        // and leave the 8,202 in field 2, with whichever separator the row uses.
        pasteInto(3, rejected);
        QVERIFY(IsRed(edit(3)));
        QCOMPARE(edit(2)->text(), foot);
    }

    void fieldsAreNamedForAssistiveTechnology() {
        for (const CategoryInfo& info : Categories()) {
            for (const Unit& unit : info.units) {
                // Comes before the label lookup because it builds the page; a label on a page not
                // yet built could not be found.
                ValueField* field = edit(unit.code);
                QCOMPARE(field->objectName(), QStringLiteral("Edit%1").arg(unit.code));
                auto* label = form().findChild<QLabel*>(QStringLiteral("Label%1").arg(unit.code));
                QVERIFY(label);
                QCOMPARE(label->buddy(), field);
                QCOMPARE(label->text(),
                         QString::fromUtf8(unit.label.data(), qsizetype(unit.label.size())));
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
                QVERIFY(accessible);
                // The name read out is the label text passed through AccessibleLabelName(), not
                // the raw label, because some labels contain runs of spaces used for layout.
                QCOMPARE(accessible->text(QAccessible::Name), AccessibleLabelName(unit.label));
            }
        }
        // Checks the helper on its own: a run of spaces between two words shrinks to a single one.
        QCOMPARE(AccessibleLabelName("Килограмм (сила) *            кв. метр"),
                 QStringLiteral("Килограмм (сила) * кв. метр"));
    }

    void labelsAndCaptionsAreNotClipped() {
        for (int i = 0; i < form().pageControl()->count(); ++i) {
            form().pageControl()->setCurrentIndex(i);
            QWidget* page = form().pageControl()->widget(i);
            for (QLabel* label : page->findChildren<QLabel*>()) {
                const QFontMetrics metrics(label->font());
                // A wrapping label is measured at its own width, so extra lines show up as height.
                // A label without wrapping gets 10000 pixels of room, so its full single-line
                // width is found.
                const QRect need = metrics.boundingRect(
                    QRect(0, 0, label->wordWrap() ? label->width() : 10000, 10000),
                    label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
                QVERIFY2(need.width() <= label->width() && need.height() <= label->height(),
                         qPrintable(label->objectName()));
                // Inside its group box.
                QVERIFY2(label->parentWidget()->contentsRect().contains(label->geometry()),
                         qPrintable(label->objectName()));
            }
            for (QGroupBox* box : page->findChildren<QGroupBox*>()) {
                const QFontMetrics metrics(box->font());
                // Keeps 8 pixels of the box width free beside the title, so that it does not run
                // into the frame.
                QVERIFY2(metrics.horizontalAdvance(box->title()) < box->width() - 8,
                         qPrintable(box->objectName()));
            }
        }
    }

    // Captions are bold; what sits inside their boxes is not (it once inherited the face, which
    // QFontInfo::bold() does not see: the face's name does).
    void onlyTheCaptionsAreBold() {
        auto boldFace = [](const QFont& font) {
            return QFontInfo(font).bold() || QFontInfo(font).styleName().contains(
                                                 QStringLiteral("Bold"), Qt::CaseInsensitive);
        };
        for (int i = 0; i < form().pageControl()->count(); ++i) {
            form().pageControl()->setCurrentIndex(i);
            QWidget* page = form().pageControl()->widget(i);
            for (QGroupBox* box : page->findChildren<QGroupBox*>())
                QVERIFY2(boldFace(box->font()), qPrintable(box->objectName()));
            for (QLabel* label : page->findChildren<QLabel*>())
                QVERIFY2(!boldFace(label->font()), qPrintable(label->objectName()));
            for (ValueField* field : page->findChildren<ValueField*>()) {
                QVERIFY2(!boldFace(field->font()), qPrintable(field->objectName()));
                // pixelSize() returns -1 for a font sized in points, so this also requires the
                // size to be set in pixels.
                QCOMPARE(field->font().pixelSize(), 15);
            }
        }
    }

    // Rows are 24 pixels apart or more; only the 28-pixel fields of Length and Temperature reach
    // into the next row, as they were drawn.
    void pageRowsDoNotOverlap() {
        constexpr int kStep = 24;
        for (const PageLayout& page : PageLayouts()) {
            const CategoryInfo& info = CategoryInfoOf(page.category);
            // Each unit needs exactly one row; a unit added to the catalogue without a layout row
            // fails here.
            QCOMPARE(page.rows.size(), info.units.size());
            std::vector<int> tops;
            for (const UnitRow& row : page.rows)
                tops.push_back(row.top);
            // The table need not list rows from top to bottom, and gaps mean something just
            // between vertical neighbours.
            std::sort(tops.begin(), tops.end());
            const bool designedOverlap = page.fieldHeight == 28;
            for (std::size_t i = 1; i < tops.size(); ++i) {
                const int gap = tops[i] - tops[i - 1];
                // With 28-pixel fields a gap of 24 passes as the drawn overlap of 4 pixels, and 28
                // or more passes as no overlap, but 26 fails. With lower fields the gap must be at
                // least the field height.
                QVERIFY2(gap >= page.fieldHeight || (designedOverlap && gap == kStep),
                         qPrintable(QStringLiteral("%1: rows at %2 and %3")
                                        .arg(QString::fromUtf8(info.caption.data()))
                                        .arg(tops[i - 1])
                                        .arg(tops[i])));
            }
            QVERIFY(tops.front() >= kStep);
            // Strictly less, so the last field ends above the bottom edge of its box.
            QVERIFY(tops.back() + page.fieldHeight < page.fieldBox.height());
        }
    }

    // The built pages against their tables, and a few positions as they were drawn.
    void pagesArePlacedByTheirTables() {
        for (const PageLayout& page : PageLayouts()) {
            const CategoryInfo& info = CategoryInfoOf(page.category);
            edit(info.units.front().code);  // builds the page
            const auto* labelBox =
                form().findChild<QGroupBox*>(QStringLiteral("GroupBox%1").arg(page.labelBoxNumber));
            QVERIFY(labelBox);
            QCOMPARE(labelBox->geometry(), page.labelBox);
            for (std::size_t i = 0; i < info.units.size(); ++i) {
                const UnitCode code = info.units[i].code;
                const ValueField* field = edit(code);
                QCOMPARE(field->parentWidget()->geometry(), page.fieldBox);
                // Geometry is relative to the parent, so the 8 and the row top count from the
                // corner of the field box, not from the page.
                QCOMPARE(field->geometry(), QRect(8, RowTop(page, code), 217, page.fieldHeight));
                const auto* label = form().findChild<QLabel*>(QStringLiteral("Label%1").arg(code));
                // The label sits in a different box but uses the same row top, which keeps it
                // level with its field. Its size is not compared here.
                QCOMPARE(label->pos(), QPoint(8, RowTop(page, code)));
            }
        }
        // The loop above would agree with a wrong table as long as the page followed it. The fixed
        // numbers below catch a change to the table itself.
        auto top = [this](UnitCode code) { return edit(code)->y(); };
        QCOMPARE(top(13), 320);
        QCOMPARE(top(15), 368);
        QCOMPARE(top(27), 192);
        QCOMPARE(top(168), 216);
        QCOMPARE(top(188), 56);
        QCOMPARE(top(184), 144);
        QCOMPARE(edit(1)->height(), 28);
        QCOMPARE(edit(21)->height(), 24);
        QCOMPARE(form().findChild<QLabel*>(QStringLiteral("Label183"))->width(), 145);
        QCOMPARE(form().findChild<QGroupBox*>(QStringLiteral("GroupBox2"))->geometry(),
                 QRect(200, 8, 233, 377));
    }

    void menusAndToolbar() {
        // Finds an action by object name, so these names must stay stable even when the visible
        // text changes. An unknown name gives a null pointer.
        auto action = [this](const char* name) {
            return form().findChild<QAction*>(QString::fromLatin1(name));
        };
        QCOMPARE(action("N5")->text(), QStringLiteral("Настройки"));
        QVERIFY(!action("N5")->isEnabled());
        QVERIFY(!action("N9")->isEnabled());
        QCOMPARE(action("N4")->text(), QStringLiteral("Выход"));
        QCOMPARE(action("N10")->text(), QStringLiteral("Десятичные приставки"));
        QCOMPARE(action("N7")->text(), QStringLiteral("О программе"));
        QStringList menus;
        for (QAction* menu : form().menuBar()->actions())
            menus << menu->text();
        // The order of the menus is part of the comparison.
        QCOMPARE(menus, (QStringList{"Файл", "Дополнительно", "Помошь"}));
        auto* exit = form().findChild<QToolButton*>(QStringLiteral("ToolButton1"));
        auto* prefixes = form().findChild<QToolButton*>(QStringLiteral("ToolButton2"));
        QCOMPARE(exit->toolTip(), QStringLiteral("Выход"));
        QCOMPARE(prefixes->toolTip(), QStringLiteral("Десятичные приставки"));
        QVERIFY(form().findChild<QToolButton*>(QStringLiteral("ToolButton4"))->icon().isNull());
    }

    void theToolbarAndTheMenuShowTheSamePrefixesWindow() {
        QWidget* shown = nullptr;
        // The callback must be in place before the click that opens the window, since the result
        // is compared as soon as click() returns.
        WhenModalOpens([&](QWidget* modal) { shown = modal; });
        form().findChild<QToolButton*>(QStringLiteral("ToolButton2"))->click();
        QCOMPARE(shown, &windows_->form2);
        // Cleared so that the pointer from the toolbar click cannot satisfy the check for the menu
        // action.
        shown = nullptr;
        WhenModalOpens([&](QWidget* modal) { shown = modal; });
        form().findChild<QAction*>(QStringLiteral("N10"))->trigger();
        QCOMPARE(shown, &windows_->form2);
        // The prefixes window is hidden after use and not destroyed, which is why both ways can
        // show the same object.
        QVERIFY(windows_->form2.isHidden());
        shown = nullptr;
        WhenModalOpens([&](QWidget* modal) { shown = modal; });
        form().findChild<QAction*>(QStringLiteral("N7"))->trigger();
        QCOMPARE(shown, &windows_->form3);
    }

    void exitClosesTheMainWindow() {
        form().findChild<QToolButton*>(QStringLiteral("ToolButton1"))->click();
        // The form is closed but still exists, because windows_ owns it until cleanup(); reading
        // it here is therefore valid.
        QVERIFY(form().isHidden());
    }

    // Pictures of every tab, for a person to look at.
    void renderEveryTab() {
        const QString folder = ScreenshotFolder();
        if (folder.isEmpty())
            QSKIP("KVARILAN_SCREENSHOTS names no folder to write the pictures to");
        // Creates parent folders as needed and succeeds when the folder is already there.
        QDir().mkpath(folder);
        typeInto(1, QStringLiteral("12,5"));
        typeInto(102, QStringLiteral("273,15"));
        // The "1" converts before the "x" turns the field red, so this picture shows a red field
        // next to filled results.
        typeInto(22, QStringLiteral("1x"));
        for (int i = 0; i < form().pageControl()->count(); ++i) {
            form().pageControl()->setCurrentIndex(i);
            // Files are numbered from 1 while tab indexes start at 0, so the first tab becomes
            // main-tab1.png. A picture that cannot be saved fails the test.
            QVERIFY(form().grab().save(QStringLiteral("%1/main-tab%2.png").arg(folder).arg(i + 1)));
        }
    }
};

// Supplies the program's entry point for this class. The moc include after it is needed because a
// class with Q_OBJECT is defined in a source file, and its generated code must see that
// definition.
KVARILAN_UI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
