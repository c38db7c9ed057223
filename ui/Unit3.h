// The About window: name, version, description and two links (web page and e-mail).
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTextEdit;

namespace kvarilan::ui {

class LinkLabel;

class TForm3 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm3(QWidget* parent = nullptr);

    // The developer's web address and e-mail, from the build settings.
    static QString WebAddress();
    static QString Email();

    void LabelWWWClick();
    void LabelMailClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void finishContents();

    bool contentsFinished_ = false;
    QTextEdit* memo_ = nullptr;
    QPushButton* ok_ = nullptr;
    LinkLabel* webLink_ = nullptr;
    LinkLabel* mailLink_ = nullptr;
};

}  // namespace kvarilan::ui
