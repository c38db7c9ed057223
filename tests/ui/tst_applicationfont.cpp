// The application's fonts as start-up sets them: the main window's is the application's own, the
// one Qt's line edits first lay out with; menus open in the menu bar's font; Qt's tooltips and
// message boxes, which name no font, show in the desktop's. Also under a style set later (as a
// dark desktop sets Fusion), and after a platform theme sets the application's font (as qt6ct
// does once the event loop runs, and KDE's theme when the user picks another).
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QToolTip>
#include <functional>
#include <memory>
#include <tuple>

#include "look/Fonts.h"
#include "uitest.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

using PopupFont = std::function<QFont(TForm1&)>;

// What changed before the popup shows.
enum class Before { Nothing, NewStyle, NewDesktopFont };

// The font a tooltip shown over the main window takes.
QFont TooltipFont(TForm1& form) {
    QToolTip::showText(form.mapToGlobal(QPoint(10, 10)), QStringLiteral("Выход"), &form);
    QFont font;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel"))
            font = widget->font();
    }
    QToolTip::hideText();
    return font;
}

}  // namespace

Q_DECLARE_METATYPE(PopupFont)
Q_DECLARE_METATYPE(Before)

class TestApplicationFont : public QObject {
    Q_OBJECT

    QFont desktop_;
    QString style_;

  private slots:
    void initTestCase() {
        desktop_ = QApplication::font();
        desktop_.setStyleHint(QFont::SansSerif);
        style_ = QApplication::style()->name();
        SetApplicationFont(/*freeType=*/false);
    }

    void lineEditsFirstLayOutInTheMainWindowsFont() {
        QCOMPARE(QFont(), MainWindowFont());
        TForm1 form;
        QCOMPARE(form.font(), MainWindowFont());
    }

    void popupFonts_data() {
        QTest::addColumn<PopupFont>("popup");
        QTest::addColumn<bool>("desktops");  // the desktop's font, else the menu bar's
        QTest::addColumn<Before>("before");
        const std::tuple<const char*, PopupFont, bool> popups[] = {
            {"menu",
             [](TForm1& form) {
                 QMenu* menu = form.menuBar()->actions().at(0)->menu();
                 menu->ensurePolished();
                 return menu->font();
             },
             false},
            {"field's context menu",
             [](TForm1& form) {
                 const std::unique_ptr<QMenu> menu(form.field(1)->createStandardContextMenu());
                 menu->ensurePolished();
                 return menu->font();
             },
             false},
            {"tooltip", TooltipFont, true},
            {"message box",
             [](TForm1& form) {
                 QMessageBox box(&form);
                 box.ensurePolished();
                 return box.font();
             },
             true},
        };
        for (const auto& [name, popup, desktops] : popups) {
            QTest::addRow("%s", name) << popup << desktops << Before::Nothing;
            QTest::addRow("%s, after a new style", name) << popup << desktops << Before::NewStyle;
            QTest::addRow("%s, after the desktop's new font", name)
                << popup << desktops << Before::NewDesktopFont;
        }
    }

    void popupFonts() {
        QFETCH(PopupFont, popup);
        QFETCH(bool, desktops);
        QFETCH(Before, before);
        QFont desktop = desktop_;
        if (before == Before::NewStyle) {
            // As a dark desktop switches a style other than Fusion to Fusion and back: each new
            // style resets the fonts Qt keeps for kinds of widgets.
            QApplication::setStyle(QStringLiteral("windows"));
            KeepPopupFonts();
        } else if (before == Before::NewDesktopFont) {
            desktop = QFont(QStringLiteral("DejaVu Serif"), 13);
            QApplication::setFont(desktop);
            desktop.setStyleHint(QFont::SansSerif);
            QCOMPARE(QApplication::font(), MainWindowFont());
            QCoreApplication::processEvents();  // what the change left to the event loop
        }
        const auto windows = ShowWindows();
        QCOMPARE(popup(windows->form1), desktops ? desktop : windows->form1.menuBar()->font());
    }

    // Each case starts from the style and the desktop's font start-up gave.
    void cleanup() {
        QApplication::setFont(desktop_);
        if (QApplication::style()->name() == style_)
            return;
        QApplication::setStyle(style_);
        KeepPopupFonts();
    }
};

KVARILAN_UI_TEST_MAIN(TestApplicationFont)
#include "tst_applicationfont.moc"
