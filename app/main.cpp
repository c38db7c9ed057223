// Start-up: the decimal separator, the application, the command line, then the three windows in
// their order, and the event loop until the main window closes. The floating-point unit needs no
// setting up: the conversions' extended arithmetic is done with integers.
#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "Application.h"
#include "config.h"
#include "forms/Pristavki.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "look/Fonts.h"
#include "platform/FontDatabaseReadAhead.h"
#include "platform/RegionalSettings.h"
#include "platform/TextEngine.h"

namespace {

// Qt aborts with a long message when it finds no display; say it in one line instead. Windows
// always has its desktop.
bool HasDisplay() {
#ifdef Q_OS_WIN
    return true;
#else
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// Whether the command line asks for --help or --version (as Qt's parser spells them), which are
// answered without a display.
bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help" || argument == "--help-all" ||
            argument == "-v" || argument == "--version")
            return true;
#ifdef Q_OS_WIN
        if (argument == "-?")
            return true;
#endif
    }
    return false;
}

// --help, --help-all (Qt's own options too), --version, and an option no one knows, as Qt's
// parser answers them: each prints and ends the program. Given what Qt left of the command line.
void AnswerCommandLine(const QCoreApplication& app) {
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kvarilan::config::kVersion));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kvarilan::config::kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && AsksForHelpOrVersion(argc, argv)) {
#ifndef Q_OS_WIN
        // Printed without a window: no display is needed, nor the one named asked.
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    } else if (!HasDisplay()) {
        std::fputs(
            "kvarilan: no display to show the window on (neither DISPLAY nor "
            "WAYLAND_DISPLAY is set); on a virtual screen: xvfb-run kvarilan\n",
            stderr);
        return 1;
    }
    kvarilan::ui::ReadDecimalSeparator();
    kvarilan::ui::TextEngine engine = kvarilan::ui::ChooseTextEngine(argc, argv);
    std::vector<char*> arguments = kvarilan::ui::CommandLine(argc, argv, engine);
    int count = int(arguments.size()) - 1;
    kvarilan::ui::Application app(count, arguments.data());
    // Qt has taken its own options out: anything left is the program's, in English as the
    // manual page is (Qt's Russian texts are installed below).
    if (count > 1)
        AnswerCommandLine(app);
    // Read on a second core while the desktop is asked for its scheme and the menus are built:
    // the pages' fonts are the first to need it.
    kvarilan::ui::FontDatabaseReadAhead fontDatabase;
    kvarilan::ui::SetApplicationFont(engine.freeType);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kvarilan::config::kAppId));
    // The interface is Russian whatever the locale: Qt's own texts (the fields' context menu,
    // message box buttons) too, where the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ru"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    // Asked before the windows are built and answered while they are; without an answer the
    // windows stay as they are.
    app.followDesktopScheme(&app);

    kvarilan::ui::TForm1 form1;  // the first window created is the main window
    kvarilan::ui::TForm2 form2(&form1);
    kvarilan::ui::TForm3 form3(&form1);
    form1.setPrefixesWindow(&form2);
    form1.setAboutWindow(&form3);

    // The answer comes through the event loop: the window's first frame waits for it, but only for
    // a moment, since a portal being started can take seconds.
    app.awaitDesktopScheme(std::chrono::milliseconds(200));
    form1.show();
    return app.exec();
}
