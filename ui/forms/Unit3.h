// The About window: name, version, description and two links (web page and e-mail).
// Kept on purpose from the windows' design: the module Unit3, TForm3 (Form3), Panel2, Bevel2,
// Label1, Label3, Label4, Memo2, LabelWWW, LabelMail, BitBtn1 and LabelWWWClick, pinned by
// tests/ui/window_geometry.txt.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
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

    // Makes the contents with the window's first showing.
    void setVisible(bool visible) override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void buildContents();
    void recolour();

    bool recolouring_ = false;
    QFrame* panel_ = nullptr;         // the contents' first, null until they are made
    QLabel* programLabel_ = nullptr;  // Label1
    QLabel* nameLabel_ = nullptr;     // Label4
    QLabel* headingLabel_ = nullptr;  // Label3
    QTextEdit* memo_ = nullptr;
    QPushButton* ok_ = nullptr;
    LinkLabel* webLink_ = nullptr;
    LinkLabel* mailLink_ = nullptr;
};

}  // namespace kvarilan::ui
