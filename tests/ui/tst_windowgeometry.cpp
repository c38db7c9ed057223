// Every named widget of the three windows, where it sits in its window, how large, in what font
// (the fitted stretches included), the tab strip's rows for each tab in front and the menus' sizes
// and fonts, against the table beside this test: the windows must come out the same whichever Qt
// lays them out, under whichever platform theme. With KVARILAN_WRITE_GEOMETRY set to a file, the
// table measured is written there too. The same run checks what a theme's style would change
// without moving anything: the fields' frames and ground, the prefixes' headers whole.
//
// KVARILAN_THEME_FACE names the face the platform theme under test was configured with, so that
// the run proves the theme was loaded and heard (tests/ui/under_theme.sh).
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>

#include "look/Colours.h"
#include "look/Fonts.h"
#include "uitest.h"
#include "widgets/TabStrip.h"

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

// The tab strip's rows with the current tab in front: each tab's caption and cell, in the window.
void DescribeTabs(const TForm1& form, QSet<QString>& lines) {
    const TabStrip* strip = form.pageControl()->strip();
    QStringList tabs;
    for (int i = 0; i < strip->count(); ++i) {
        const QRect cell = strip->tabRect(i).translated(strip->mapTo(&form, QPoint()));
        tabs << QStringLiteral("%1 %2,%3 %4x%5")
                    .arg(strip->caption(i))
                    .arg(cell.x())
                    .arg(cell.y())
                    .arg(cell.width())
                    .arg(cell.height());
    }
    lines.insert(QStringLiteral("TabStrip %1, %2 in front: %3; %4")
                     .arg(PathOf(form.pageControl(), &form), strip->caption(strip->currentIndex()),
                          tabs.join(QStringLiteral("; ")), FontOf(strip->font())));
}

// Each menu of the menu bar, as large as its items and font make it.
void DescribeMenus(const TForm1& form, QSet<QString>& lines) {
    for (QAction* title : form.menuBar()->actions()) {
        QMenu* menu = title->menu();
        menu->ensurePolished();
        lines.insert(QStringLiteral("QMenu %1/%2: %3x%4, %5")
                         .arg(PathOf(form.menuBar(), &form), title->text())
                         .arg(menu->sizeHint().width())
                         .arg(menu->sizeHint().height())
                         .arg(FontOf(menu->font())));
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
    void initTestCase() {
        UseLocale(QLocale(QLocale::Russian, QLocale::Russia));
        const QString face = qEnvironmentVariable("KVARILAN_THEME_FACE");
        if (!face.isEmpty())
            QCOMPARE(QApplication::font().family(), face);
        SetApplicationFont(/*freeType=*/false);  // as start-up sets it
    }

    void windowsAsLaidOutBefore() {
        const std::unique_ptr<Windows> windows = ShowWindows();
        QSet<QString> lines;
        TabControl* tabs = windows->form1.pageControl();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            Describe(&windows->form1, lines);
            DescribeTabs(windows->form1, lines);
        }
        DescribeMenus(windows->form1, lines);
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

    // A field is framed and filled with the palette's base, so that a column of fields reads as
    // fields and none as disabled: under the desktop's palette, under the dark one the desktop's
    // preference brings, and back. Drawn empty, its middle shows the ground alone.
    void fieldsFramedOnTheirGround() {
        const std::unique_ptr<Windows> windows = ShowWindows();
        ValueField* field = windows->form1.field(1);
        field->clear();
        const auto check = [field](const char* palette) {
            const QImage image = field->grab().toImage();
            const QColor base = QApplication::palette().color(QPalette::Active, QPalette::Base);
            const int middle = image.height() / 2;
            const auto at = [&](QPoint point) {
                return QStringLiteral("%1 at %2,%3 under the %4 palette")
                    .arg(image.pixelColor(point).name())
                    .arg(point.x())
                    .arg(point.y())
                    .arg(QLatin1String(palette));
            };
            for (const QPoint inside : {QPoint(image.width() / 2, middle),
                                        QPoint(image.width() / 2, image.height() / 4)}) {
                if (image.pixelColor(inside) != base)
                    return QStringLiteral("ground %1, not %2").arg(at(inside), base.name());
            }
            for (const QPoint edge :
                 {QPoint(0, middle), QPoint(image.width() - 1, middle),
                  QPoint(image.width() / 2, 0), QPoint(image.width() / 2, image.height() - 1)}) {
                if (image.pixelColor(edge) == base)
                    return QStringLiteral("no frame: %1").arg(at(edge));
            }
            return QString();
        };
        QCOMPARE(check("desktop's"), QString());
        QApplication::setPalette(DarkFusionPalette());
        KVARILAN_TRY_COMPARE(check("dark"), QString());
        QApplication::setPalette(QPalette());
        KVARILAN_TRY_COMPARE(check("desktop's, again"), QString());
    }

    // Each header of the prefixes' table has room for its whole text where the style draws it.
    void prefixHeadersWhole() {
        const std::unique_ptr<Windows> windows = ShowWindows();
        windows->form2.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows->form2));
        QHeaderView* header = windows->form2.grid()->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            QStyleOptionHeader option;
            option.initFrom(header);
            option.rect = QRect(header->sectionViewportPosition(column), 0,
                                header->sectionSize(column), header->height());
            option.section = column;
            option.text = windows->form2.grid()->horizontalHeaderItem(column)->text();
            option.textAlignment = header->defaultAlignment();
            const QRect label =
                header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const int needed = header->fontMetrics().horizontalAdvance(option.text);
            QVERIFY2(needed <= label.width(), qPrintable(QStringLiteral("«%1» needs %2 px, has %3")
                                                             .arg(option.text)
                                                             .arg(needed)
                                                             .arg(label.width())));
        }
    }

    // A menu opens in the font of its title in the menu bar, and so does a field's own menu.
    void menusInTheMenuBarsFont() {
        const std::unique_ptr<Windows> windows = ShowWindows();
        const QFont bar = windows->form1.menuBar()->font();
        for (QAction* title : windows->form1.menuBar()->actions()) {
            title->menu()->ensurePolished();
            QCOMPARE(QFontInfo(title->menu()->font()).family(), QFontInfo(bar).family());
            QCOMPARE(title->menu()->font(), bar);
        }
        const std::unique_ptr<QMenu> context(windows->form1.field(1)->createStandardContextMenu());
        context->ensurePolished();
        QCOMPARE(context->font(), bar);
    }
};

KVARILAN_UI_TEST_MAIN(TestWindowGeometry)

#include "tst_windowgeometry.moc"
