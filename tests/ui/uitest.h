// Shared by the window tests: the application object on the offscreen platform, reports counted
// instead of shown, fresh windows per test, a guard that closes any modal window left open, and
// what several tests ask of a field.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "Application.h"
#include "forms/Pristavki.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "kvarilan/numbertext.h"
#include "widgets/TabControl.h"
#include "widgets/ValueField.h"

namespace kvarilan::ui::test {

// Records what the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public slots:
    void open(const QUrl& url) { opened << url; }
};

// What the error report was asked to show.
struct Reports {
    QStringList captions;
    QStringList texts;
};

inline Reports& RecordedReports() {
    static Reports reports;
    return reports;
}

// Counts reports instead of showing them.
inline void RecordReports() {
    Application::instance()->setPresenter([](const QString& caption, const QString& text) {
        RecordedReports().captions << caption;
        RecordedReports().texts << text;
    });
}

// QTRY_VERIFY and QTRY_COMPARE as both Qt 6.4 and 6.8 build them without a warning (6.8's
// narrow their timeout to an int): the condition is waited for, events processed, for up to
// five seconds, then checked, so that a failure says what it found.
#define KVARILAN_TRY_VERIFY(condition)                                       \
    do {                                                                     \
        static_cast<void>(QTest::qWaitFor([&] { return bool(condition); })); \
        QVERIFY(condition);                                                  \
    } while (false)
#define KVARILAN_TRY_COMPARE(actual, expected)                                            \
    do {                                                                                  \
        static_cast<void>(QTest::qWaitFor([&] { return bool((actual) == (expected)); })); \
        QCOMPARE(actual, expected);                                                       \
    } while (false)

// The three windows as start-up makes them, shown and active.
struct Windows {
    TForm1 form1;
    TForm2 form2{&form1};
    TForm3 form3{&form1};

    Windows() {
        form1.setPrefixesWindow(&form2);
        form1.setAboutWindow(&form3);
    }
};

inline std::unique_ptr<Windows> ShowWindows() {
    auto windows = std::make_unique<Windows>();
    windows->form1.show();
    windows->form1.activateWindow();
    if (!QTest::qWaitForWindowActive(&windows->form1))
        qWarning("main window did not become active");
    return windows;
}

// Brings the field's tab forward, as a click on the tab would.
inline void ShowPageOf(TForm1& form, const ValueField* field) {
    TabControl* tabs = form.pageControl();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(field))
            tabs->setCurrentIndex(i);
    }
}

// Whether the field shows its text in the red of a text that is not a number.
inline bool IsRed(const ValueField* field) {
    return field->palette().color(QPalette::Text) == QColor(255, 0, 0);
}

// Where pictures of the windows go for a person to look at: the folder named by
// KVARILAN_SCREENSHOTS, or nothing when it is not set.
inline QString ScreenshotFolder() {
    return qEnvironmentVariable("KVARILAN_SCREENSHOTS");
}

// Switches the decimal separator the way the desktop does: a new locale, then the event. On
// Windows the program reads the symbol from the system, not from Qt's locale: the separator is set
// directly here, and the real program's test (tests/windows/desktop.sh) changes it in the system.
inline void UseLocale(const QLocale& locale) {
#ifdef Q_OS_WIN
    kvarilan::SetDecimalSeparator(char32_t(locale.decimalPoint().toUcs4().value(0, U'.')));
#else
    QLocale::setDefault(locale);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
#endif
}

// Runs check() once the next modal window is open, then closes it. A modal exec() started by
// the test returns afterwards.
template <class Check>
void WhenModalOpens(Check check) {
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        check(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}

// Closes modal windows that a failing test left open, so that the run cannot hang.
inline void InstallModalGuard() {
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        static int openFor = 0;
        QWidget* modal = QApplication::activeModalWidget();
        openFor = modal ? openFor + 1 : 0;
        if (modal && openFor > 20) {
            qWarning("closing a modal window left open: %s", qPrintable(modal->objectName()));
            modal->close();
        }
    });
    timer->start(100);
}

}  // namespace kvarilan::ui::test

#define KVARILAN_UI_TEST_MAIN(TestClass)                    \
    int main(int argc, char** argv) {                       \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) \
            qputenv("QT_QPA_PLATFORM", "offscreen");        \
        kvarilan::ui::Application app(argc, argv);          \
        QStandardPaths::setTestModeEnabled(true);           \
        kvarilan::ui::test::RecordReports();                \
        kvarilan::ui::test::InstallModalGuard();            \
        TestClass test;                                     \
        return QTest::qExec(&test, argc, argv);             \
    }
