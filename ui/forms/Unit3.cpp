#include "forms/Unit3.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTextEdit>
#include <QUrl>

#include "config.h"
#include "look/Colours.h"
#include "look/Fonts.h"
#include "widgets/FrameOnTop.h"
#include "widgets/LinkLabel.h"

namespace kvarilan::ui {
namespace {

QLabel* MakeTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(AboutTitleFont());
    label->setAlignment(Qt::AlignCenter);
    return label;
}

LinkLabel* MakeLink(const QString& text, int left, int top, QWidget* parent) {
    auto* link = new LinkLabel(text, parent);
    link->setAutoFillBackground(true);
    link->move(left, top);
    return link;
}

}  // namespace

QString TForm3::WebAddress() {
    return QString::fromUtf8(config::kWebAddress);
}

QString TForm3::Email() {
    return QString::fromUtf8(config::kEmail);
}

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(AboutWindowFont());
    setAutoFillBackground(true);
    setFixedSize(356, 297);
}

// Before the window is on screen, so that its contents are shown with it.
void TForm3::setVisible(bool visible) {
    if (visible && !panel_)
        buildContents();
    QDialog::setVisible(visible);
}

// The contents wait for the first showing: start-up shows only the main window, and need not
// make them, colour them, load the links' font, measure the titles, lay out the description or
// search the icon theme for the OK picture. Once made they stay for the rest of the run.
// A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
void TForm3::buildContents() {
    auto* panel = new QFrame(this);
    panel_ = panel;
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, 356, 257);
    panel->setAutoFillBackground(true);

    programLabel_ = MakeTitle(QStringLiteral("Программа "), panel);
    programLabel_->setObjectName(QStringLiteral("Label1"));
    programLabel_->move(132, 8);

    nameLabel_ =
        MakeTitle(QStringLiteral("Кварилан ") + QString::fromUtf8(config::kVersion), panel);
    nameLabel_->setObjectName(QStringLiteral("Label4"));
    nameLabel_->setWordWrap(true);
    nameLabel_->setGeometry(8, 26, 337, 23);

    auto* bevel = new QFrame(panel);
    bevel->setObjectName(QStringLiteral("Bevel2"));
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // A line along the bottom edge of the 337 x 9 area at 8, 46.
    bevel->setGeometry(8, 46 + 9 - 2, 337, 2);

    headingLabel_ = MakeTitle(QStringLiteral("Описание"), panel);
    headingLabel_->setObjectName(QStringLiteral("Label3"));
    headingLabel_->move(132, 63);

    memo_ = new QTextEdit(panel);
    memo_->setObjectName(QStringLiteral("Memo2"));
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setGeometry(10, 86, 329, 106);
    new FrameOnTop(memo_);

    webLink_ = MakeLink(WebAddress(), 85, 207, panel);
    webLink_->setObjectName(QStringLiteral("LabelWWW"));
    connect(webLink_, &LinkLabel::clicked, this, &TForm3::LabelWWWClick);
    mailLink_ = MakeLink(QStringLiteral("E-mail: ") + Email(), 85, 231, panel);
    mailLink_->setObjectName(QStringLiteral("LabelMail"));
    connect(mailLink_, &LinkLabel::clicked, this, &TForm3::LabelMailClick);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("BitBtn1"));
    ok_->setGeometry(136, 263, 86, 25);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    recolour();

    const QString lines[] = {
        QStringLiteral("Программа осуществляет автоматический "),
        QStringLiteral("перевод различных единиц измерения"),
        QString(),
        QStringLiteral("ВЕРСИЯ ") + QString::fromUtf8(config::kVersion) + u'.',
        QString(),
        QString(),
        QStringLiteral("Разработчик программы - ") + QString::fromUtf8(config::kDeveloperName) +
            u'.',
        QStringLiteral("E-mail: ") + Email(),
        QString(),
        QString(),
    };
    // The titles take the size of their text.
    programLabel_->adjustSize();
    headingLabel_->adjustSize();
    memo_->setLineWrapMode(QTextEdit::NoWrap);
    memo_->setPlainText(QStringList(std::begin(lines), std::end(lines)).join(u'\n'));
    memo_->selectAll();
    memo_->setAlignment(Qt::AlignCenter);
    memo_->moveCursor(QTextCursor::Start);
    const QFont linkFont = AboutLinkFont();
    for (LinkLabel* link : {webLink_, mailLink_}) {
        link->setLinkFont(linkFont);
        link->adjustSize();
    }
    ok_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
}

// Every colour of the window from the one table; a new palette brings a new table. Setting the
// window's own colour sends another PaletteChange, which this pass answers itself.
void TForm3::recolour() {
    const QScopedValueRollback recolouring(recolouring_, true);
    const InkTable& inks = InkTable::Current();
    SetColours(this, QPalette::Window, inks.colours(Ground::AboutWindow));
    SetColours(panel_, QPalette::Window, inks.colours(Ground::AboutPanel));
    SetColours(programLabel_, QPalette::WindowText, inks.colours(Ink::AboutName));
    SetColours(nameLabel_, QPalette::WindowText, inks.colours(Ink::AboutName));
    SetColours(headingLabel_, QPalette::WindowText, inks.colours(Ink::AboutHeading));
    SetColours(memo_, QPalette::Base, inks.colours(Ground::Description));
    for (LinkLabel* link : {webLink_, mailLink_}) {
        SetColours(link, QPalette::WindowText, inks.colours(Ink::Link));
        SetColours(link, QPalette::Window, inks.colours(Ground::AboutPanel));
    }
}

// Contents not made yet are coloured when they are.
void TForm3::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !recolouring_ && panel_)
        recolour();
}

// The shell's answer is not ours to act on: without a browser or mail program nothing happens.
void TForm3::LabelWWWClick() {
    QDesktopServices::openUrl(QUrl(WebAddress()));
}

void TForm3::LabelMailClick() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("Mailto:") + Email()));
}

}  // namespace kvarilan::ui
