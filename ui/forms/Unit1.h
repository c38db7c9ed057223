// The main window: menu, toolbar, status bar and the ten unit tabs. Typing into any field
// converts into every other field of its tab.
// The names come from the windows' design and are kept on purpose, unusual as they look: the
// module Unit1, TForm1 (Form1), MainMenu1 and its items N1-N10, ToolBar1 with ToolButton1-4
// (ToolButton4 blank), PageControl1, StatusBar1, handlers named after control and event
// (N10Click), and the menu title «Помошь» as spelled. tests/ui/window_geometry.txt and
// tst_mainwindow pin them: do not "fix" them.
#pragma once

#include <QMainWindow>
#include <string_view>

#include "kvarilan/unitcode.h"
#include "look/Pictures.h"

class QAction;
class QDialog;

namespace kvarilan::ui {

class TabControl;
class UnitPage;
class ValueField;

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    // The windows the menu and toolbar show modally; they stay owned by the caller.
    void setPrefixesWindow(QDialog* window) { prefixesWindow_ = window; }
    void setAboutWindow(QDialog* window) { aboutWindow_ = window; }

    // Edit<code>, or nullptr for a code no unit has. Builds its page if need be.
    ValueField* field(UnitCode code);
    TabControl* pageControl() const { return pageControl_; }

    // The one change handler of all 73 fields: converts the edited field's text into the
    // other fields of its tab, or marks the text red when it is not a number.
    void EditChange(ValueField* field);

    // Sets the text of Edit<code>: how conversions write their results.
    void SetFieldText(UnitCode code, std::string_view text);

    void N4Click();   // Exit
    void N10Click();  // Decimal prefixes
    void N7Click();   // About

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void FormShow();
    void createActions();
    void createMenus();
    void createToolBar();
    void createPages();
    UnitPage* page(int index) const;  // in tab order, which is the categories' order
    void recolour();

    QAction* exitAction_ = nullptr;
    QAction* prefixesAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    TabControl* pageControl_ = nullptr;
    QDialog* prefixesWindow_ = nullptr;
    QDialog* aboutWindow_ = nullptr;
    bool picturesWithHalo_ = PicturesWithHalo();
};

}  // namespace kvarilan::ui
