#pragma once

#include <QGroupBox>

namespace kvarilan::ui {

// A group box that looks exactly as the style draws it, drawn for less under Fusion: Fusion
// stretches the middle of a nine-part picture, one translucent colour, over the whole box, which
// costs more than everything inside the box together. Here the middle is filled with that colour
// and only the edges are drawn from the picture, where and as the style's own frames, drawn once
// small, show the middle to lie: nothing is assumed of one Qt version's Fusion.
class GroupBox : public QGroupBox {
    Q_OBJECT

  public:
    GroupBox(const QString& title, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool drawFusionFrame(QPainter& painter, const QStyleOptionGroupBox& option) const;
};

}  // namespace kvarilan::ui
