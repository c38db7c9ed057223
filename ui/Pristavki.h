// The decimal prefixes window: a read-only table of the prefixes from pico to tera.
#pragma once

#include <QDialog>

class QTableWidget;

namespace kvarilan::ui {

class TForm2 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Every showing resets the column widths and writes the texts again.
    void FormShow();

    QTableWidget* grid_ = nullptr;
};

}  // namespace kvarilan::ui
