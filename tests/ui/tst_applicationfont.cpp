// The application's fonts as start-up sets them: the main window's is the application's own, the
// one Qt's line edits first lay out with, while Qt's popups, which name no font, show in the
// desktop's, also under a style set later (as a dark desktop sets Fusion).
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QToolTip>
#include <functional>
#include <memory>

#include "look/Fonts.h"
#include "uitest.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

using PopupFont = std::function<QFont(TForm1&)>;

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

    void popupsKeepTheDesktopsFont_data() {
        QTest::addColumn<PopupFont>("popup");
        QTest::addColumn<bool>("styleSwitched");
        const std::pair<const char*, PopupFont> popups[] = {
            {"menu",
             [](TForm1& form) {
                 QMenu* menu = form.menuBar()->actions().at(0)->menu();
                 menu->ensurePolished();
                 return menu->font();
             }},
            {"field's context menu",
             [](TForm1& form) {
                 const std::unique_ptr<QMenu> menu(form.field(1)->createStandardContextMenu());
                 menu->ensurePolished();
                 return menu->font();
             }},
            {"tooltip", TooltipFont},
            {"message box",
             [](TForm1& form) {
                 QMessageBox box(&form);
                 box.ensurePolished();
                 return box.font();
             }},
        };
        for (const auto& [name, popup] : popups) {
            QTest::addRow("%s", name) << popup << false;
            QTest::addRow("%s, after a new style", name) << popup << true;
        }
    }

    void popupsKeepTheDesktopsFont() {
        QFETCH(PopupFont, popup);
        QFETCH(bool, styleSwitched);
        if (styleSwitched) {
            // As a dark desktop switches a style other than Fusion to Fusion and back: each new
            // style resets the fonts Qt keeps for kinds of widgets.
            QApplication::setStyle(QStringLiteral("windows"));
            KeepPopupFonts();
        }
        const auto windows = ShowWindows();
        QCOMPARE(popup(windows->form1), desktop_);
    }

    // Each case starts from the style start-up gave.
    void cleanup() {
        if (QApplication::style()->name() == style_)
            return;
        QApplication::setStyle(style_);
        KeepPopupFonts();
    }
};

KVARILAN_UI_TEST_MAIN(TestApplicationFont)
#include "tst_applicationfont.moc"
