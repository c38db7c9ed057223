// The About window: name, version, description and two links (web page and e-mail).
#pragma once

#include <QDialog>
#include <QString>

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

  private:
    LinkLabel* labelWWW_ = nullptr;
    LinkLabel* labelMail_ = nullptr;
};

}  // namespace kvarilan::ui
