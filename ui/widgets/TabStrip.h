// The tab control's rows of tabs. The tabs wrap onto rows that fill the width, and the row
// holding the current tab is always the one next to the page.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QAccessibleInterface;
class QStyleOptionTab;

namespace kvarilan::ui {

// The rows of tabs, painted in the style's own tab shapes. It takes the keyboard focus as one
// stop (Left, Right, Home and End then move between tabs); assistive technology sees a page tab
// list whose tabs can be pressed.
class TabStrip : public QWidget {
    Q_OBJECT

  public:
    explicit TabStrip(QWidget* parent);

    void addTab(const QIcon& picture, const QString& caption);
    void setPicture(int index, const QIcon& picture);
    int count() const { return int(tabs_.size()); }
    QString caption(int index) const { return tabs_[index].caption; }
    QIcon picture(int index) const { return tabs_[index].picture; }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);

    // Flows the tabs into rows of this width; returns the height the rows take.
    int layOut(int width);
    // The tab's cell in this widget; cells tile the rows. Rows behind are drawn reaching under
    // the row in front, and the current tab rises above its cell.
    QRect tabRect(int index) const;
    int tabAt(const QPoint& position) const;

  signals:
    void currentChanged(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Tab {
        QIcon picture;
        QString caption;
        int row = 0;
        int left = 0;
        int width = 0;
        int captionWidth = 0;  // as laid out, which painting centres
    };

    int visualRow(int index) const;  // 0 is the farthest from the page
    void drawTab(QPainter& painter, int index) const;
    QStyleOptionTab styleOption(int index) const;
    void setHovered(int index);

    QList<Tab> tabs_;
    int current_ = -1;
    int hovered_ = -1;
    QPoint mouse_;  // where the mouse last moved over the strip
    int rows_ = 1;
    // From the style, at the last layOut().
    int padding_ = 0;  // left and right of a tab's label
    int shift_ = 0;    // how much lower the tabs other than the current one are drawn
    int overlap_ = 0;  // how far the row next to the page reaches over the page's frame
    int labelHeight_ = 0;
};

// Assistive technology's view of a TabStrip: a factory for QAccessible::installFactory().
QAccessibleInterface* AccessibleTabStrip(const QString& key, QObject* object);

}  // namespace kvarilan::ui
