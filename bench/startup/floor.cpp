// The start-up floor: the least a Qt Widgets window of our size and about our widget count
// costs to show. measure.sh compares Kvarilan against it.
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QMainWindow window;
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
            for (int i = 0; i < kPairs; ++i)
                form->addRow(QStringLiteral("Единица %1").arg(i + 1), new QLineEdit);
        }
        tabs->addTab(page, QStringLiteral("Вкладка %1").arg(t + 1));
    }
    window.setCentralWidget(tabs);
    window.statusBar()->setSizeGripEnabled(false);

    window.setFixedSize(kClientWidth, bar->sizeHint().height() + kClientHeight);
    window.show();
    return app.exec();
}
