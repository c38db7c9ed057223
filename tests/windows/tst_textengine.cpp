// The engine the program draws its text with on Windows, chosen at start-up as the program chooses
// it: Qt's FreeType engine, the one the window tests draw with on the offscreen platform, in the
// system's own UI face, never a fallback, with its bold texts bold. textengine.sh runs it under
// Wine as the program starts (the Windows platform, on a private X screen) and on the offscreen
// platform, as the window tests run.
#include <private/qfont_p.h>
#include <private/qfontengine_p.h>
#include <qt_windows.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>
#include <string>
#include <vector>

#include "Application.h"
#include "forms/PageLayouts.h"
#include "look/FitMemory.h"
#include "look/Fonts.h"
#include "platform/TextEngine.h"

using namespace kvarilan::ui;

namespace {

// Every font the windows draw text in, by what shows it.
struct UsedFont {
    const char* use;
    QFont font;
    bool bold;
};

std::vector<UsedFont> UsedFonts() {
    const PageFonts page = FittedPageFonts(FitMemory(QString()));
    return {{"window, menus, tabs, prefixes", PixelFont(11), false},
            {"fields", PixelFont(15), false},
            {"unit labels", page.label, false},
            {"group-box captions", page.caption, true},
            {"About titles", PixelFont(15, true), true},
            {"About links", PixelFont(12, true), true},
            {"About text", PixelFont(10), false}};
}

QFontEngine* EngineOf(const QFont& font) {
    QFontEngine* engine = QFontPrivate::get(font)->engineForScript(QChar::Script_Cyrillic);
    if (engine && engine->type() == QFontEngine::Multi)
        engine = static_cast<QFontEngineMulti*>(engine)->engine(0);
    return engine;
}

}  // namespace

class TextEngineTest : public QObject {
    Q_OBJECT

  private slots:
    void drawsWithFreeType_data() {
        QTest::addColumn<QFont>("font");
        for (const UsedFont& used : UsedFonts())
            QTest::newRow(used.use) << used.font;
    }
    void drawsWithFreeType() {
        QFETCH(QFont, font);
        QFontEngine* engine = EngineOf(font);
        QVERIFY(engine);
        QCOMPARE(engine->type(), QFontEngine::Freetype);
    }

    void inTheSystemFaceWithItsWeight_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("bold");
        for (const UsedFont& used : UsedFonts())
            QTest::newRow(used.use) << used.font << used.bold;
    }
    void inTheSystemFaceWithItsWeight() {
        QFETCH(QFont, font);
        QFETCH(bool, bold);
        const QFontInfo info(font);
        if (QGuiApplication::platformName() == QLatin1String("windows")) {
            NONCLIENTMETRICSW metrics = {};
            metrics.cbSize = sizeof(metrics);
            QVERIFY(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
            QCOMPARE(info.family(), QString::fromWCharArray(metrics.lfMessageFont.lfFaceName));
        }
        QCOMPARE(info.bold(), bold);
        QCOMPARE(EngineOf(font)->fontDef.weight >= QFont::Bold, bold);
    }
};

int main(int argc, char** argv) {
    // As start-up does: the text engine chosen, then the application's font.
    TextEngine engine = ChooseTextEngine(argc, argv);
    std::vector<char*> arguments = CommandLine(argc, argv, engine);
    int count = int(arguments.size()) - 1;
    Application app(count, arguments.data());
    SetApplicationFont(engine.freeType);
    TextEngineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textengine.moc"
