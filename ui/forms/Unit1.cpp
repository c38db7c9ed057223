#include "forms/Unit1.h"

#include <QAction>
#include <QDialog>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "forms/ErrorReport.h"
#include "forms/UnitPage.h"
#include "kvarilan/catalogue.h"
#include "kvarilan/convert.h"
#include "kvarilan/numbertext.h"
#include "look/FitMemory.h"
#include "look/Fonts.h"
#include "look/Pictures.h"
#include "widgets/MenuBarKeys.h"
#include "widgets/TabControl.h"
#include "widgets/ValueField.h"

namespace kvarilan::ui {
namespace {

constexpr int kClientWidth = 471;
constexpr int kToolBarHeight = 27;
constexpr int kPageControlHeight = 461;
constexpr int kStatusBarHeight = 19;
constexpr int kToolSeparatorWidth = 8;

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Кварилан"));
    setWindowIcon(WindowIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(MainWindowFont());

    createActions();
    createMenus();
    createToolBar();
    createPages();

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->setFixedHeight(kStatusBarHeight);
    setStatusBar(status);

    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kToolBarHeight +
                                   kPageControlHeight + kStatusBarHeight);
    move(247, 109);
}

void TForm1::createActions() {
    // One action per command, shared by the menu and the toolbar.
    exitAction_ = new QAction(Icon(Picture::ExitDoor), QStringLiteral("Выход"), this);
    exitAction_->setObjectName(QStringLiteral("N4"));
    exitAction_->setIconVisibleInMenu(false);
    connect(exitAction_, &QAction::triggered, this, &TForm1::N4Click);

    prefixesAction_ =
        new QAction(Icon(Picture::TenPowerX), QStringLiteral("Десятичные приставки"), this);
    prefixesAction_->setObjectName(QStringLiteral("N10"));
    prefixesAction_->setIconVisibleInMenu(false);
    connect(prefixesAction_, &QAction::triggered, this, &TForm1::N10Click);

    aboutAction_ = new QAction(QStringLiteral("О программе"), this);
    aboutAction_->setObjectName(QStringLiteral("N7"));
    connect(aboutAction_, &QAction::triggered, this, &TForm1::N7Click);
}

void TForm1::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = bar->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("N1"));
    QAction* settings = file->addAction(QStringLiteral("Настройки"));
    settings->setObjectName(QStringLiteral("N5"));
    settings->setEnabled(false);
    file->addSeparator()->setObjectName(QStringLiteral("N6"));
    file->addAction(exitAction_);

    QMenu* extra = bar->addMenu(QStringLiteral("Дополнительно"));
    extra->setObjectName(QStringLiteral("N8"));
    QAction* constants = extra->addAction(QStringLiteral("Постоянные величины"));
    constants->setObjectName(QStringLiteral("N9"));
    constants->setEnabled(false);
    extra->addAction(prefixesAction_);

    QMenu* help = bar->addMenu(QStringLiteral("Помошь"));
    help->setObjectName(QStringLiteral("N3"));
    help->addAction(aboutAction_);
    new MenuBarKeys(bar);
}

void TForm1::createToolBar() {
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setFixedHeight(kToolBarHeight);
    addToolBar(Qt::TopToolBarArea, toolBar);

    toolBar->addAction(exitAction_);
    toolBar->widgetForAction(exitAction_)->setObjectName(QStringLiteral("ToolButton1"));

    auto* gap = new QWidget(toolBar);
    gap->setObjectName(QStringLiteral("ToolButton3"));
    gap->setFixedWidth(kToolSeparatorWidth);
    toolBar->addWidget(gap);

    // A blank button that does nothing: its picture index lies beyond the list.
    auto* blank = new QToolButton(toolBar);
    blank->setObjectName(QStringLiteral("ToolButton4"));
    blank->setAutoRaise(true);
    blank->setFocusPolicy(Qt::NoFocus);
    blank->setFixedSize(toolBar->widgetForAction(exitAction_)->sizeHint());
    toolBar->addWidget(blank);

    toolBar->addAction(prefixesAction_);
    toolBar->widgetForAction(prefixesAction_)->setObjectName(QStringLiteral("ToolButton2"));
}

void TForm1::createPages() {
    pageControl_ = new TabControl(this);
    pageControl_->setObjectName(QStringLiteral("PageControl1"));
    pageControl_->setFixedSize(kClientWidth, kPageControlHeight);
    setCentralWidget(pageControl_);

    const PageFonts fonts = FittedPageFonts(FitMemory::InCacheFolder());
    for (const PageLayout& layout : PageLayouts()) {
        auto* page = new UnitPage(layout, pageControl_->count() + 1, fonts);
        connect(page, &UnitPage::fieldChanged, this, ReportingErrors(this, &TForm1::EditChange));
        const std::string_view caption = page->info().caption;
        pageControl_->addTab(page, Icon(layout.picture),
                             QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    }
    // Only the page on screen is built now; the others when they are first shown.
    // A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
    connect(pageControl_, &TabControl::currentChanged, this,
            [this](int index) { page(index)->build(); });
    page(0)->build();
}

UnitPage* TForm1::page(int index) const {
    return static_cast<UnitPage*>(pageControl_->widget(index));
}

ValueField* TForm1::field(UnitCode code) {
    if (!FindUnit(code))
        return nullptr;
    return page(int(CategoryOf(code)))->field(code);
}

void TForm1::EditChange(ValueField* field) {
    // Results written by a conversion land in fields without focus: conversions never chain.
    // The window's focus field counts even while the window is inactive, since keys and pastes
    // can reach it then (a desktop without a window manager, a tool typing into it).
    if (field->window()->focusWidget() != field)
        return;
    // Normal colour unless the text is not a number: set once, so a red field being edited
    // is not repainted twice per key.
    const std::optional<double> x = ParseNumber(field->text().toStdString());
    field->setInvalid(!x);
    if (!x)
        return;
    auto setFieldText = [this](UnitCode code, std::string_view text) { SetFieldText(code, text); };
    Convert(field->code(), *x, setFieldText);
}

void TForm1::SetFieldText(UnitCode code, std::string_view text) {
    field(code)->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void TForm1::N4Click() {
    close();
}

void TForm1::N10Click() {
    if (prefixesWindow_)
        prefixesWindow_->exec();
}

void TForm1::N7Click() {
    if (aboutWindow_)
        aboutWindow_->exec();
}

// A new palette recolours the pages built so far, in one pass from the one table of colours;
// a switch between light and dark palettes also swaps the pictures for those with or without
// halo.
void TForm1::recolour() {
    for (int i = 0; i < pageControl_->count(); ++i)
        page(i)->recolour();
    if (PicturesWithHalo() == picturesWithHalo_)
        return;
    picturesWithHalo_ = PicturesWithHalo();
    setWindowIcon(WindowIcon());
    exitAction_->setIcon(Icon(Picture::ExitDoor));
    prefixesAction_->setIcon(Icon(Picture::TenPowerX));
    for (int i = 0; i < pageControl_->count(); ++i)
        pageControl_->strip()->setPicture(i, Icon(page(i)->layout().picture));
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The desktop restoring the window from minimised sends a spontaneous show: not ours.
    if (!event->spontaneous())
        FormShow();
}

void TForm1::FormShow() {
    field(1)->setFocus(Qt::OtherFocusReason);
}

}  // namespace kvarilan::ui
