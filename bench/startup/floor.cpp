// The start-up floor: the least a Qt Widgets window of our size and about our widget count
// costs to show. measure.sh compares Kvarilan against it.
//   startup_floor [--kvarilan-fonts]
// With --kvarilan-fonts the same window is drawn in the kinds of fonts Kvarilan's main window is:
// 11 px for the window, 15 px for the fields, and the labels and a bold caption at 15 px
// condensed. Each is a font engine of its own, loaded for the first paint; count.sh shows how
// much of the difference to the floor is those fonts.
#include <QApplication>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Toolbar 27 + pages 461 + status bar 19, as in the main window.
constexpr int kClientWidth = 471;
constexpr int kClientHeight = 507;
constexpr int kPairs = 15;
constexpr int kTabs = 10;
// The stretches the length page's labels and captions fit at in DejaVu Sans. Any stretch below
// 100 costs the same: an engine of its own.
constexpr int kLabelStretch = 85;
constexpr int kCaptionStretch = 87;

QFont PixelFont(int pixels, bool bold = false, int stretch = 100) {
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStretch(stretch);
    return font;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool kvarilanFonts = app.arguments().contains(QStringLiteral("--kvarilan-fonts"));

    QMainWindow window;
    if (kvarilanFonts)
        window.setFont(PixelFont(11));
    window.setWindowTitle(QStringLiteral("Пол"));

    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("Файл"));
    QAction* exit = file->addAction(QIcon(QStringLiteral(":/floor/16.png")),
                                    QStringLiteral("Выход"), &window, &QWidget::close);
    QMenu* extra = bar->addMenu(QStringLiteral("Дополнительно"));
    QAction* other =
        extra->addAction(QIcon(QStringLiteral(":/floor/16.png")), QStringLiteral("Приставки"));
    bar->addMenu(QStringLiteral("Помощь"))->addAction(QStringLiteral("О программе"));

    auto* tools = window.addToolBar(QStringLiteral("Инструменты"));
    tools->setMovable(false);
    tools->setIconSize(QSize(16, 16));
    tools->addAction(exit);
    tools->addAction(other);

    auto* tabs = new QTabWidget;
    for (int t = 0; t < kTabs; ++t) {
        auto* page = new QWidget;
        if (t == 0) {
            auto* form = new QFormLayout(page);
            if (kvarilanFonts) {
                auto* caption = new QLabel(QStringLiteral("Единицы"));
                caption->setFont(PixelFont(15, true, kCaptionStretch));
                form->addRow(caption);
            }
            for (int i = 0; i < kPairs; ++i) {
                auto* field = new QLineEdit;
                form->addRow(QStringLiteral("Единица %1").arg(i + 1), field);
                if (kvarilanFonts) {
                    form->labelForField(field)->setFont(PixelFont(15, false, kLabelStretch));
                    field->setFont(PixelFont(15));
                }
            }
        }
        tabs->addTab(page, QStringLiteral("Вкладка %1").arg(t + 1));
    }
    window.setCentralWidget(tabs);
    window.statusBar()->setSizeGripEnabled(false);

    window.setFixedSize(kClientWidth, bar->sizeHint().height() + kClientHeight);
    window.show();
    return app.exec();
}
