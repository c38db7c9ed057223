// The font database read on a second thread while the windows are built on the main one, as
// start-up does: the windows built meanwhile show the fonts they show once it has been read, and
// the reading ends.
#include <QtGui/private/qfontdatabase_p.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <memory>

#include "platform/FontDatabaseReadAhead.h"
#include "uitest.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

// The face, style and size each kind of text of the main window is drawn in, and how wide a
// label of it comes out.
QStringList FontsShown(TForm1& form) {
    QStringList shown;
    const auto describe = [&shown](const QString& what, const QFont& font, const QString& text) {
        const QFontInfo info(font);
        shown << QStringLiteral("%1: %2 / %3, %4 px, %5 wide")
                     .arg(what, info.family(), info.styleName())
                     .arg(info.pixelSize())
                     .arg(QFontMetrics(font).horizontalAdvance(text));
    };
    const auto* label = form.findChild<QLabel*>(QStringLiteral("Label14"));
    const auto* box = form.findChild<QGroupBox*>(QStringLiteral("GroupBox3"));
    const ValueField* field = form.field(1);
    if (!label || !box || !field)
        return {QStringLiteral("the Length page is missing")};
    describe(QStringLiteral("window"), form.font(), QStringLiteral("Дополнительно"));
    describe(QStringLiteral("menu bar"), form.menuBar()->font(), QStringLiteral("Помошь"));
    describe(QStringLiteral("label"), label->font(), label->text());
    describe(QStringLiteral("caption"), box->font(), box->title());
    describe(QStringLiteral("field"), field->font(), QStringLiteral("1,524E0010"));
    return shown;
}

}  // namespace

class TestFontDatabaseReadAhead : public QObject {
    Q_OBJECT

  private slots:
    void windowsBuiltMeanwhileGetTheFontsOfAFilledDatabase() {
        // Nothing may have read the database before: the case is the windows racing the reader.
        QVERIFY(!QFontDatabasePrivate::instance()->populated);
        QStringList meanwhile;
        {
            FontDatabaseReadAhead readAhead;
            Windows windows;
            meanwhile = FontsShown(windows.form1);
        }
        QVERIFY(QFontDatabasePrivate::instance()->populated);
        Windows after;
        QCOMPARE(meanwhile, FontsShown(after.form1));
    }
};

KVARILAN_UI_TEST_MAIN(TestFontDatabaseReadAhead)

#include "tst_fontdatabasereadahead.moc"
