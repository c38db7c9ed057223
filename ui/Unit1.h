// The main window: menu, toolbar, status bar and the ten unit tabs. Typing into any field
// converts into every other field of its tab.
#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "kvarilan/unitcode.h"

class QAction;
class QDialog;
class QToolBar;

namespace kvarilan::ui {

class UnitPage;
struct PageFonts;
class ValueField;
class WrappingTabWidget;

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows the menu and toolbar show modally; they stay owned by the caller.
    void setPrefixesWindow(QDialog* form2) { form2_ = form2; }
    void setAboutWindow(QDialog* form3) { form3_ = form3; }

    // Edit<code>, or nullptr for a code no unit has. Builds its page if need be.
    ValueField* field(UnitCode code);
    WrappingTabWidget* pages() const { return pageControl_; }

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

  private:
    void FormShow();
    void createActions();
    void createMenus();
    void createToolBar();
    void createPages();

    QAction* exitAction_ = nullptr;
    QAction* prefixesAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    WrappingTabWidget* pageControl_ = nullptr;
    std::unique_ptr<PageFonts> fonts_;
    std::vector<UnitPage*> pages_;  // in tab order, which is the categories' order
    // Indexed by unit code; codes run from 1 to 188.
    std::array<ValueField*, 189> fields_{};
    QDialog* form2_ = nullptr;
    QDialog* form3_ = nullptr;
};

}  // namespace kvarilan::ui
