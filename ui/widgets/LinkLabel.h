#pragma once

#include <QLabel>

namespace kvarilan::ui {

// A label that acts as a link: hand cursor, clicked by the mouse, or by Enter or Space when it
// has the keyboard focus; assistive technology sees a link named by its text, whose press action
// clicks it.
class LinkLabel : public QLabel {
    Q_OBJECT

  public:
    LinkLabel(const QString& text, QWidget* parent);

    void click() { emit clicked(); }

    // Sets the link's font, lays its text out in it and lets the link take the focus. Until
    // then the text is not laid out: a window that is never shown does not pay for it.
    void setLinkFont(const QFont& font);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kvarilan::ui
