// Every named widget of the three windows, where it sits in its window, how large, in what font
// (the fitted stretches included), against the table beside this test: the windows must come out
// the same whichever Qt lays them out. With KVARILAN_WRITE_GEOMETRY set to a file, the table
// measured is written there too.
#include <QFile>
#include <QFontInfo>
#include <QSet>

#include "uitest.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

// The window's name, then each named widget's on the way down.
QString PathOf(const QWidget* widget, const QWidget* window) {
    QStringList names;
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(at->objectName());
        if (at == window)
            break;
    }
    return names.join(u'/');
}

QString FontOf(const QFont& font) {
    return QStringLiteral("%1 px, weight %2, stretch %3%4%5")
        .arg(font.pixelSize())
        .arg(font.weight())
        .arg(font.stretch())
        .arg(QLatin1String(font.italic() ? ", italic" : ""))
        .arg(QLatin1String(font.underline() ? ", underlined" : ""));
}

// A line for the window and each of its named widgets that shows.
void Describe(const QWidget* window, QSet<QString>& lines) {
    QList<const QWidget*> widgets{window};
    for (const QWidget* child : window->findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        if (widget != window &&
            (widget->objectName().isEmpty() ||
             widget->objectName().startsWith(QLatin1String("qt_")) || !widget->isVisibleTo(window)))
            continue;
        const QPoint at = widget == window ? QPoint() : widget->mapTo(window, QPoint());
        lines.insert(
            QStringLiteral("%1 %2: %3,%4 %5x%6, %7")
                .arg(QLatin1String(widget->metaObject()->className()), PathOf(widget, window))
                .arg(at.x())
                .arg(at.y())
                .arg(widget->width())
                .arg(widget->height())
                .arg(FontOf(widget->font())));
    }
}

QStringList Expected() {
    QFile file(QStringLiteral(KVARILAN_GEOMETRY_TABLE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

class TestWindowGeometry : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseLocale(QLocale(QLocale::Russian, QLocale::Russia)); }

    void windowsAsLaidOutBefore() {
        const std::unique_ptr<Windows> windows = ShowWindows();
        QSet<QString> lines;
        TabControl* tabs = windows->form1.pageControl();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            Describe(&windows->form1, lines);
        }
        for (QDialog* window :
             {static_cast<QDialog*>(&windows->form2), static_cast<QDialog*>(&windows->form3)}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            Describe(window, lines);
            window->hide();
        }
        QStringList measured = lines.values();
        measured.sort();

        const QString written = qEnvironmentVariable("KVARILAN_WRITE_GEOMETRY");
        if (!written.isEmpty()) {
            QFile file(written);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
            file.write(measured.join(u'\n').toUtf8() + '\n');
        }
        const QStringList expected = Expected();
        QVERIFY2(!expected.isEmpty(), KVARILAN_GEOMETRY_TABLE " is missing");
        QStringList differences;
        for (const QString& line : measured) {
            if (!expected.contains(line))
                differences << QStringLiteral("+ ") + line;
        }
        for (const QString& line : expected) {
            if (!measured.contains(line))
                differences << QStringLiteral("- ") + line;
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    }
};

KVARILAN_UI_TEST_MAIN(TestWindowGeometry)

#include "tst_windowgeometry.moc"
