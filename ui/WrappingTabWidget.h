#pragma once

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;
class QStackedWidget;
class QStyleOptionTab;
class QStyleOptionTabWidgetFrame;

namespace kvarilan::ui {

// Tab row that wraps its tabs onto several rows, each row justified to the full
// width; the row holding the current tab is always the one next to the page.
class WrappingTabBar : public QWidget {
    Q_OBJECT

  public:
    explicit WrappingTabBar(QWidget* parent = nullptr);
    ~WrappingTabBar() override;

    int addTab(const QIcon& icon, const QString& text);
    void removeTab(int index);

    int count() const;
    int currentIndex() const;
    QString tabText(int index) const;
    QIcon tabIcon(int index) const;

    // Cell of the tab in this widget's coordinates; cells tile the rows without overlap.
    QRect tabRect(int index) const;
    int tabAt(const QPoint& pos) const;
    int rowCount() const;

    QSize iconSize() const;
    void setIconSize(const QSize& size);

    // Height of the tab rows when laid out at the given width.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Stable identity of a tab, kept across removal of other tabs (used by accessibility).
    int tabId(int index) const;
    int indexOfTabId(int id) const;

  public slots:
    void setCurrentIndex(int index);

  signals:
    void currentChanged(int index);

  protected:
    bool event(QEvent* event) noexcept override;
    void paintEvent(QPaintEvent* event) noexcept override;
    void mousePressEvent(QMouseEvent* event) noexcept override;
    void mouseMoveEvent(QMouseEvent* event) noexcept override;
    void leaveEvent(QEvent* event) noexcept override;
    void keyPressEvent(QKeyEvent* event) noexcept override;
    void focusInEvent(QFocusEvent* event) noexcept override;
    void focusOutEvent(QFocusEvent* event) noexcept override;
    void changeEvent(QEvent* event) noexcept override;

  private:
    struct Tab {
        QIcon icon;
        QString text;
        int id = 0;
    };

    // Position of a tab in the logical (unrotated) rows.
    struct Cell {
        int row = 0;
        int x = 0;
        int width = 0;
    };

    struct Metrics {
        QSize iconSize;
        int hPadding = 0;
        int shift = 0;
        int baseOverlap = 0;
        int labelHeight = 0;
        int upperPitch = 0;    // height of a row that is not next to the page
        int bottomHeight = 0;  // height of the row next to the page
    };

    struct Label {
        QRect icon;
        QRect text;
        QString shownText;
    };

    Metrics metrics() const;
    int naturalWidth(const Tab& tab, const Metrics& m) const;
    // Flows the tabs into rows for the width; returns the row count.
    int flow(int width, const Metrics& m, QList<Cell>& cells) const;
    static int areaHeight(int rows, const Metrics& m);
    void ensureLayout() const;
    void invalidateLayout();
    void currentIndexChanged();
    int visualRow(int index) const;
    bool inBottomRow(int index) const;
    QRect paintRect(int index) const;
    QRect labelArea(int index) const;
    Label labelLayout(int index) const;
    void initStyleOption(QStyleOptionTab* option, int index) const;
    void drawTab(QPainter& painter, int index) const;
    bool styleDrawsTabHover() const;
    void setHoveredIndex(int index);
    void updateHover();

    QList<Tab> tabs_;
    int current_ = -1;
    int hovered_ = -1;
    bool mouseInside_ = false;
    QPoint mousePos_;
    int nextId_ = 1;
    QSize iconSize_;

    mutable bool layoutValid_ = false;
    mutable int layoutWidth_ = -1;
    mutable int rows_ = 0;
    mutable Metrics metrics_;
    mutable QList<Cell> cells_;
    mutable const QStyle* hoverProbedStyle_ = nullptr;
    mutable bool styleDrawsTabHover_ = false;
};

// Multi-row tab control: the wrapping tab rows over a frame holding a stack of pages.
// Pages are given the whole client area inside the frame.
class WrappingTabWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)

  public:
    explicit WrappingTabWidget(QWidget* parent = nullptr);
    ~WrappingTabWidget() override;

    int addTab(QWidget* page, const QIcon& icon, const QString& text);
    int addTab(QWidget* page, const QString& text);
    void removeTab(int index);

    int count() const;
    int currentIndex() const;
    QWidget* currentWidget() const;
    QWidget* widget(int index) const;
    int indexOf(const QWidget* page) const;
    QString tabText(int index) const;
    QIcon tabIcon(int index) const;

    // In this widget's coordinates.
    QRect tabRect(int index) const;
    int rowCount() const;
    // Client area given to the pages, in this widget's coordinates.
    QRect pageRect() const;

    QSize iconSize() const;
    void setIconSize(const QSize& size);

    WrappingTabBar* tabBar() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  public slots:
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* page);

  signals:
    void currentChanged(int index);

  protected:
    bool event(QEvent* event) noexcept override;
    void paintEvent(QPaintEvent* event) noexcept override;
    void resizeEvent(QResizeEvent* event) noexcept override;
    void showEvent(QShowEvent* event) noexcept override;
    void changeEvent(QEvent* event) noexcept override;

  private:
    void relayout();
    void scheduleLayout();
    void ensureLayout() const;
    void stepTab(int delta);
    void focusFirstField(QWidget* page);
    void onBarCurrentChanged(int index) noexcept;
    void onPageRemoved(int index) noexcept;
    QStyleOptionTabWidgetFrame frameOption(int tabAreaHeight) const;
    // Space the frame takes around the pages, beyond the tab rows.
    QMargins frameMargins() const;

    WrappingTabBar* bar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QRect pane_;
    QRect contents_;
    int laidOutWidth_ = -1;
    int laidOutHeight_ = -1;
    bool layoutDirty_ = true;
};

}  // namespace kvarilan::ui
