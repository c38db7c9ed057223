#pragma once

#include <QWidget>

class QFrame;

namespace kvarilan::ui {

// Draws a scroll area's styled frame in its place, from a sibling above it one point larger each
// way, instead of the area itself. At a fractional scale the style lands the frame's lines on
// device pixels that the area's own painting rounds away (its top and left at 125 %) or that its
// viewport's ground covers (its bottom at 150 %); from above and a point out, every line shows.
// Takes no input; follows the area's place, state and visibility.
class FrameOnTop : public QWidget {
    Q_OBJECT

  public:
    explicit FrameOnTop(QFrame* framed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow();

    QFrame* framed_;
};

}  // namespace kvarilan::ui
