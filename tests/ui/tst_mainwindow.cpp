// The main window as a user meets it: typing, pasting, red fields, the overflow report, focus,
// keyboard order, tabs, the decimal separator, accessible names, menus and toolbar.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <map>

#include "UnitPages.h"
#include "ValueField.h"
#include "WrappingTabWidget.h"
#include "kvarilan/catalogue.h"
#include "uitest.h"

using namespace kvarilan;
using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

using Texts = std::map<UnitCode, QString>;
Q_DECLARE_METATYPE(Texts)

class TestMainWindow : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Windows> windows_;

    TForm1& form() { return windows_->form1; }
    ValueField* edit(UnitCode code) { return form().field(code); }

    // Brings the field's tab forward and gives it the focus as the Tab key would.
    ValueField* focusField(UnitCode code) {
        ValueField* field = edit(code);
        WrappingTabWidget* pages = form().pages();
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(field))
                pages->setCurrentIndex(i);
        }
        field->setFocus(Qt::TabFocusReason);
        return field;
    }

    void typeInto(UnitCode code, const QString& text) {
        ValueField* field = focusField(code);
        QTest::keyClicks(field, text);
    }

    // One change of the whole text, as a paste makes it.
    void pasteInto(UnitCode code, const QString& text) {
        ValueField* field = focusField(code);
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    Texts textsOf(Category category) {
        Texts texts;
        for (const Unit& unit : CategoryInfoOf(category).units)
            texts[unit.code] = edit(unit.code)->text();
        return texts;
    }

    static bool isRed(const ValueField* field) {
        return field->palette().color(QPalette::Text) == QColor(255, 0, 0);
    }

  private slots:
    void init() {
        UseLocale(QLocale(QLocale::Russian, QLocale::Russia));
        RecordedReports() = {};
        windows_ = ShowWindows();
    }

    void cleanup() { windows_.reset(); }

    void startsEmptyWithTheCaretInTheMetreField() {
        QCOMPARE(form().pages()->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), edit(1));
        for (const CategoryInfo& info : Categories()) {
            for (const Unit& unit : info.units) {
                QVERIFY2(edit(unit.code) != nullptr, qPrintable(QString::number(unit.code)));
                QVERIFY(edit(unit.code)->text().isEmpty());
                QVERIFY(!isRed(edit(unit.code)));
            }
        }
        QCOMPARE(form().windowTitle(), QStringLiteral("Кварилан"));
    }

    void typingConvertsEveryOtherFieldOfTheTab_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Texts>("expected");
        QTest::newRow("metre") << 1 << "1" << Texts{{1, "1"},
                                                    {2, "3,281"},
                                                    {3, "1,094"},
                                                    {4, "39,37"},
                                                    {5, "1,406"},
                                                    {6, "0,4687"},
                                                    {7, "0,00054"},
                                                    {8, "0,0006214"},
                                                    {9, "0,0001339"},
                                                    {10, "0,0009374"},
                                                    {11, "22,5"},
                                                    {12, "3,243E-0017"},
                                                    {13, "1,057E-0016"},
                                                    {14, "6,689E-0012"},
                                                    {15, "1E0010"}};
        QTest::newRow("gram") << 22 << "1000" << Texts{{21, "1"}, {22, "1000"}, {23, "5000"}};
        QTest::newRow("celsius") << 101 << "36,6"
                                 << Texts{{101, "36,6"},
                                          {102, "309,8"},
                                          {103, "97,88"},
                                          {104, "29,28"}};
        QTest::newRow("kelvin_extended_digits")
            << 102 << "273,15"
            << Texts{{101, "-2,273E-0014"}, {102, "273,15"}, {103, "32"}, {104, "-1,819E-0014"}};
        QTest::newRow("watt") << 161 << "1"
                              << Texts{{162, "0,001"}, {163, "0,00136"}, {168, "1E0007"}};
        QTest::newRow("negative_joules")
            << 141 << "-2,5" << Texts{{142, "-0,5971"}, {143, "-0,0006944"}};
        QTest::newRow("source_keeps_its_text")
            << 181 << "1,50" << Texts{{181, "1,50"}, {188, "1,5E-0006"}};
        QTest::newRow("zero_everywhere")
            << 121 << "0" << Texts{{122, "0"}, {123, "0"}, {124, "0"}, {125, "0"}};
    }

    void typingConvertsEveryOtherFieldOfTheTab() {
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(Texts, expected);
        typeInto(code, typed);
        for (const auto& [target, text] : expected)
            QCOMPARE(edit(target)->text(), text);
        QVERIFY(!isRed(edit(code)));
        QVERIFY(RecordedReports().texts.isEmpty());
    }

    // Keys can reach the focus field of a window that is not active (no window manager, a tool
    // typing into it); they convert all the same.
    void theFocusFieldConvertsWhileTheWindowIsInactive() {
        ValueField* field = focusField(1);
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!form().isActiveWindow());
        QTest::keyClicks(field, QStringLiteral("2"));
        QCOMPARE(edit(4)->text(), QStringLiteral("78,74"));
    }

    void everyKeystrokeConvertsAndAFailedEditOnlyTurnsRed() {
        typeInto(1, QStringLiteral("1"));
        QCOMPARE(edit(2)->text(), QStringLiteral("3,281"));
        QTest::keyClicks(edit(1), QStringLiteral("2"));
        const Texts forTwelve = textsOf(Category::Length);
        QCOMPARE(forTwelve.at(2), QStringLiteral("39,37"));
        QTest::keyClicks(edit(1), QStringLiteral("a"));
        QVERIFY(isRed(edit(1)));
        Texts expected = forTwelve;
        expected[1] = QStringLiteral("12a");
        QCOMPARE(textsOf(Category::Length), expected);
        // Back to a number: the colour returns to normal and the conversion runs again.
        QTest::keyClick(edit(1), Qt::Key_Backspace);
        QVERIFY(!isRed(edit(1)));
        QCOMPARE(edit(2)->text(), QStringLiteral("39,37"));
    }

    void deletingTheWholeTextTurnsRedAndLeavesTheOthers() {
        typeInto(41, QStringLiteral("2"));
        const Texts before = textsOf(Category::Volume);
        QTest::keyClick(edit(41), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit(41), Qt::Key_Delete);
        QVERIFY(edit(41)->text().isEmpty());
        QVERIFY(isRed(edit(41)));
        Texts expected = before;
        expected[41] = QString();
        QCOMPARE(textsOf(Category::Volume), expected);
    }

    void aRedFieldKeepsItsColourWhenAResultArrives() {
        typeInto(62, QStringLiteral("x"));
        QVERIFY(isRed(edit(62)));
        typeInto(61, QStringLiteral("36"));
        QCOMPARE(edit(62)->text(), QStringLiteral("10"));
        QVERIFY(isRed(edit(62)));
        QVERIFY(!isRed(edit(61)));
    }

    void pastingConvertsExactlyAsTyping() {
        QApplication::clipboard()->setText(QStringLiteral("2,5"));
        ValueField* field = focusField(1);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("2,5"));
        const Texts pasted = textsOf(Category::Length);
        windows_ = ShowWindows();
        typeInto(1, QStringLiteral("2,5"));
        QCOMPARE(textsOf(Category::Length), pasted);
        QCOMPARE(pasted.at(4), QStringLiteral("98,43"));
    }

    void overflowReachesTheReportAfterTheEarlierFields_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Texts>("expected");
        // 1E300 m is beyond the double range only in angstroms, the last unit.
        QTest::newRow("length") << 1 << "1E300"
                                << Texts{{2, "3,281E0300"}, {14, "6,689E0288"}, {15, ""}};
        // 1E308 m is beyond it in feet already: nothing is written.
        QTest::newRow("length_first_unit") << 1 << "1E308" << Texts{{2, ""}, {15, ""}};
        QTest::newRow("temperature")
            << 104 << "1E308" << Texts{{101, "1,25E0308"}, {102, "1,25E0308"}, {103, ""}};
    }

    void overflowReachesTheReportAfterTheEarlierFields() {
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(Texts, expected);
        pasteInto(code, typed);
        for (const auto& [target, text] : expected)
            QCOMPARE(edit(target)->text(), text);
        QCOMPARE(RecordedReports().texts, QStringList{"Floating point overflow."});
        QCOMPARE(
            RecordedReports().captions,
            QStringList{Application::TitleFromExecutable(QCoreApplication::applicationFilePath())});
        // The program goes on.
        QTest::keyClick(edit(code), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit(code), QStringLiteral("1"));
        QVERIFY(!edit(code == 1 ? 2 : 101)->text().isEmpty());
    }

    void lengthTabVisitsTheAngstromBeforeTheAstronomicalUnit() {
        QList<UnitCode> visited{1};
        for (int i = 0; i < 14; ++i) {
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
        QTest::keyClicks(edit(2), QStringLiteral("1"));
        QCOMPARE(edit(2)->text(), QStringLiteral("1"));
        QCOMPARE(edit(1)->text(), QStringLiteral("0,3048"));
    }

    void textsPersistAcrossTabSwitches() {
        typeInto(1, QStringLiteral("5"));
        typeInto(101, QStringLiteral("abc"));
        const Texts length = textsOf(Category::Length);
        const Texts temperature = textsOf(Category::Temperature);
        for (int i = 0; i < form().pages()->count(); ++i)
            form().pages()->setCurrentIndex(i);
        form().pages()->setCurrentIndex(0);
        QCOMPARE(textsOf(Category::Length), length);
        QCOMPARE(textsOf(Category::Temperature), temperature);
        QVERIFY(isRed(edit(101)));
    }

    void theSeparatorFollowsTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("foot");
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
        UseLocale(locale);
        pasteInto(1, typed);
        QCOMPARE(edit(2)->text(), foot);
        pasteInto(3, rejected);
        QVERIFY(isRed(edit(3)));
        QCOMPARE(edit(2)->text(), foot);
    }

    void fieldsAreNamedForAssistiveTechnology() {
        for (const CategoryInfo& info : Categories()) {
            for (const Unit& unit : info.units) {
                ValueField* field = edit(unit.code);
                QCOMPARE(field->objectName(), QStringLiteral("Edit%1").arg(unit.code));
                auto* label = form().findChild<QLabel*>(QStringLiteral("Label%1").arg(unit.code));
                QVERIFY(label);
                QCOMPARE(label->buddy(), field);
                QCOMPARE(label->text(),
                         QString::fromUtf8(unit.label.data(), qsizetype(unit.label.size())));
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
                QVERIFY(accessible);
                QCOMPARE(accessible->text(QAccessible::Name), AccessibleLabelName(unit.label));
            }
        }
        QCOMPARE(AccessibleLabelName("Килограмм (сила) *            кв. метр"),
                 QStringLiteral("Килограмм (сила) * кв. метр"));
    }

    void labelsAndCaptionsAreNotClipped() {
        for (int i = 0; i < form().pages()->count(); ++i) {
            form().pages()->setCurrentIndex(i);
            QWidget* page = form().pages()->widget(i);
            for (QLabel* label : page->findChildren<QLabel*>()) {
                const QFontMetrics metrics(label->font());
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
        for (int i = 0; i < form().pages()->count(); ++i) {
            form().pages()->setCurrentIndex(i);
            QWidget* page = form().pages()->widget(i);
            for (QGroupBox* box : page->findChildren<QGroupBox*>())
                QVERIFY2(boldFace(box->font()), qPrintable(box->objectName()));
            for (QLabel* label : page->findChildren<QLabel*>())
                QVERIFY2(!boldFace(label->font()), qPrintable(label->objectName()));
            for (ValueField* field : page->findChildren<ValueField*>()) {
                QVERIFY2(!boldFace(field->font()), qPrintable(field->objectName()));
                QCOMPARE(field->font().pixelSize(), 15);
            }
        }
    }

    void menusAndToolbar() {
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
        QCOMPARE(menus, (QStringList{"Файл", "Дополнительно", "Помошь"}));
        auto* exit = form().findChild<QToolButton*>(QStringLiteral("ToolButton1"));
        auto* prefixes = form().findChild<QToolButton*>(QStringLiteral("ToolButton2"));
        QCOMPARE(exit->toolTip(), QStringLiteral("Выход"));
        QCOMPARE(prefixes->toolTip(), QStringLiteral("Десятичные приставки"));
        QVERIFY(form().findChild<QToolButton*>(QStringLiteral("ToolButton4"))->icon().isNull());
    }

    void theToolbarAndTheMenuShowTheSamePrefixesWindow() {
        QWidget* shown = nullptr;
        WhenModalOpens([&](QWidget* modal) { shown = modal; });
        form().findChild<QToolButton*>(QStringLiteral("ToolButton2"))->click();
        QCOMPARE(shown, &windows_->form2);
        shown = nullptr;
        WhenModalOpens([&](QWidget* modal) { shown = modal; });
        form().findChild<QAction*>(QStringLiteral("N10"))->trigger();
        QCOMPARE(shown, &windows_->form2);
        QVERIFY(windows_->form2.isHidden());
        shown = nullptr;
        WhenModalOpens([&](QWidget* modal) { shown = modal; });
        form().findChild<QAction*>(QStringLiteral("N7"))->trigger();
        QCOMPARE(shown, &windows_->form3);
    }

    void exitClosesTheMainWindow() {
        form().findChild<QToolButton*>(QStringLiteral("ToolButton1"))->click();
        QVERIFY(form().isHidden());
    }

    // Pictures of every tab, for a person to look at (build folder, screenshots/).
    void renderEveryTab() {
        QDir().mkpath(QStringLiteral("screenshots"));
        typeInto(1, QStringLiteral("12,5"));
        typeInto(102, QStringLiteral("273,15"));
        typeInto(22, QStringLiteral("1x"));
        for (int i = 0; i < form().pages()->count(); ++i) {
            form().pages()->setCurrentIndex(i);
            QVERIFY(form().grab().save(QStringLiteral("screenshots/main-tab%1.png").arg(i + 1)));
        }
    }
};

KVARILAN_UI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
