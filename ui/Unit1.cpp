#include "Unit1.h"

#include <QAction>
#include <QDialog>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "Application.h"
#include "Style.h"
#include "UnitPages.h"
#include "ValueField.h"
#include "WrappingTabWidget.h"
#include "kvarilan/catalogue.h"
#include "kvarilan/numbertext.h"
#include "kvarilan/temperature.h"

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
    setWindowIcon(QIcon(QStringLiteral(":/icons/kvarilan.svg")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(PixelFont(11));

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

TForm1::~TForm1() {
    // The pages go after this object's members; their tabs' removal must not reach pages_.
    disconnect(pageControl_, nullptr, this, nullptr);
}

void TForm1::createActions() {
    // One action per command, shared by the menu and the toolbar.
    exitAction_ = new QAction(Picture(kExitPicture), QStringLiteral("Выход"), this);
    exitAction_->setObjectName(QStringLiteral("N4"));
    exitAction_->setIconVisibleInMenu(false);
    connect(exitAction_, &QAction::triggered, this, [this] { Guarded([this] { N4Click(); }); });

    prefixesAction_ =
        new QAction(Picture(kPrefixesPicture), QStringLiteral("Десятичные приставки"), this);
    prefixesAction_->setObjectName(QStringLiteral("N10"));
    prefixesAction_->setIconVisibleInMenu(false);
    connect(prefixesAction_, &QAction::triggered, this,
            [this] { Guarded([this] { N10Click(); }); });

    aboutAction_ = new QAction(QStringLiteral("О программе"), this);
    aboutAction_->setObjectName(QStringLiteral("N7"));
    connect(aboutAction_, &QAction::triggered, this, [this] { Guarded([this] { N7Click(); }); });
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
}

void TForm1::createToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setFixedHeight(kToolBarHeight);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    toolBar_->addAction(exitAction_);
    toolBar_->widgetForAction(exitAction_)->setObjectName(QStringLiteral("ToolButton1"));

    auto* gap = new QWidget(toolBar_);
    gap->setObjectName(QStringLiteral("ToolButton3"));
    gap->setFixedWidth(kToolSeparatorWidth);
    toolBar_->addWidget(gap);

    // A blank button that does nothing: its picture index lies beyond the list.
    auto* blank = new QToolButton(toolBar_);
    blank->setObjectName(QStringLiteral("ToolButton4"));
    blank->setAutoRaise(true);
    blank->setFocusPolicy(Qt::NoFocus);
    blank->setFixedSize(toolBar_->widgetForAction(exitAction_)->sizeHint());
    toolBar_->addWidget(blank);

    toolBar_->addAction(prefixesAction_);
    toolBar_->widgetForAction(prefixesAction_)->setObjectName(QStringLiteral("ToolButton2"));
}

void TForm1::createPages() {
    pageControl_ = new WrappingTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl1"));
    pageControl_->setIconSize(QSize(16, 16));
    pageControl_->setFixedSize(kClientWidth, kPageControlHeight);
    setCentralWidget(pageControl_);

    fonts_ = std::make_unique<PageFonts>(FittedPageFonts());
    int tabNumber = 1;
    for (const PageGeometry& geometry : PageGeometries()) {
        auto registerField = [this](ValueField* field) {
            fields_[static_cast<std::size_t>(field->code())] = field;
            connect(field, &QLineEdit::textChanged, this,
                    [this, field] { Guarded([this, field] { EditChange(field); }); });
        };
        auto* page = new UnitPage(geometry, tabNumber++, *fonts_, registerField, nullptr);
        pages_.push_back(page);
        const std::string_view caption = page->info().caption;
        pageControl_->addTab(page, Picture(geometry.picture),
                             QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    }
    // Only the page on screen is built now; the others when they are first shown.
    connect(pageControl_, &WrappingTabWidget::currentChanged, this, [this](int index) {
        Guarded([this, index] { pages_.at(static_cast<std::size_t>(index))->build(); });
    });
    pages_.front()->build();
}

ValueField* TForm1::field(UnitCode code) {
    if (!FindUnit(code))
        return nullptr;
    pages_.at(static_cast<std::size_t>(CategoryOf(code)))->build();
    return fields_[static_cast<std::size_t>(code)];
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
    const UnitCode code = field->code();
    const Category category = CategoryOf(code);
    if (category == Category::Temperature)
        ConvertTemperature(code, *x, setFieldText);
    else
        ConvertLinear(category, code, *x, setFieldText);
}

void TForm1::SetFieldText(UnitCode code, std::string_view text) {
    // Results go to the edited field's own page, which is built.
    fields_[static_cast<std::size_t>(code)]->setText(
        QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void TForm1::N4Click() {
    close();
}

void TForm1::N10Click() {
    if (form2_)
        form2_->exec();
}

void TForm1::N7Click() {
    if (form3_)
        form3_->exec();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The desktop restoring the window from minimised sends a spontaneous show: not ours.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TForm1::FormShow() {
    ValueField* metre = field(1);
    metre->setFocus(Qt::OtherFocusReason);
}

}  // namespace kvarilan::ui
