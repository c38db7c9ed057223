// The decimal prefixes window: a read-only table of the prefixes from pico to tera.
// Kept on purpose from the windows' design: the module Pristavki, TForm2 (Form2), StringGrid1,
// FormShow; tests/ui/window_geometry.txt pins them.
#pragma once

#include <QDialog>

class QTableWidget;

namespace kvarilan::ui {

class TForm2 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);

    // Built with the window's first showing, or here when asked for before.
    QTableWidget* grid();

    void setVisible(bool visible) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildGrid();
    // Every showing resets the column widths and writes the texts again.
    void FormShow();

    QTableWidget* grid_ = nullptr;
};

}  // namespace kvarilan::ui
