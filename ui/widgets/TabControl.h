// The main window's tab control: rows of tabs over a stack of pages. The tabs wrap onto rows that
// fill the width, and the row holding the current tab is always the one next to the page.
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include "widgets/TabStrip.h"

class QStackedWidget;
class QStyleOptionTabWidgetFrame;

namespace kvarilan::ui {

class TabControl : public QWidget {
    Q_OBJECT

  public:
    explicit TabControl(QWidget* parent);

    void addTab(QWidget* page, const QIcon& picture, const QString& caption);
    int count() const { return strip_->count(); }
    int currentIndex() const { return strip_->currentIndex(); }
    void setCurrentIndex(int index) { strip_->setCurrentIndex(index); }
    QWidget* widget(int index) const;
    TabStrip* strip() const { return strip_; }
    // Where the page's frame is drawn.
    QRect paneRect() const { return pane_; }

  signals:
    void currentChanged(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showPage(int index);
    // Ctrl+Tab and the like: the next or previous tab, with the focus into its page when it was
    // in the page before.
    void step(int delta);
    QStyleOptionTabWidgetFrame frameOption() const;

    TabStrip* strip_;
    QStackedWidget* stack_;
    QRect pane_;  // the page's frame
};

}  // namespace kvarilan::ui
