// The program as users start it follows the desktop's dark preference while it runs: kvarilan,
// with no arguments and only what a desktop session hands it, on a private Xvfb (xcb), the
// stand-in for the settings portal on the test's own session bus (the test runs under
// dbus-run-session), and its colours read off the screen from outside the program.
#include <sys/prctl.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include "screen_reader.h"

using kvarilan::ui::test::ScreenReader;

namespace {

// The portal's color-scheme values.
constexpr uint kPrefersDark = 1;
constexpr uint kPrefersLight = 2;

// The menu bar beyond its last menu shows the palette's window colour: the dark Fusion palette's,
// or the style's own.
constexpr int kFromRight = 8;
constexpr int kFromTop = 4;
const QString kDarkWindow = QStringLiteral("#323232");
const QString kLightWindow = QStringLiteral("#efefef");
// A window Qt has not painted yet shows the screen behind it: Xvfb's black root.
const QString kUnpainted = QStringLiteral("#000000");

// Long enough for a loaded machine; a switch that works takes a fraction of a second.
constexpr int kSwitchTimeoutMs = 15000;

QString WindowColourFor(uint scheme) {
    return scheme == kPrefersDark ? kDarkWindow : kLightWindow;
}

// Children die with the test, however it ends, and leave no Xvfb or program behind.
void DiesWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished();
}

}  // namespace

class TestProgramScheme : public QObject {
    Q_OBJECT

  private:
    QProcess xvfb_;
    QString display_;
    std::unique_ptr<ScreenReader> screen_;
    QTemporaryDir runtimeDir_;  // the session's XDG_RUNTIME_DIR, private to its user
    std::unique_ptr<QProcess> portal_;
    std::unique_ptr<QProcess> program_;

    // Starts the stand-in answering `scheme` and waits until it holds the portal's name.
    bool startPortal(uint scheme, bool hold = false) {
        portal_ = std::make_unique<QProcess>();
        DiesWithTheTest(*portal_);
        portal_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QString::number(scheme)};
        if (hold)
            arguments.prepend(QStringLiteral("hold"));
        portal_->start(QStringLiteral(KVARILAN_PORTAL_STANDIN), arguments);
        return portal_->waitForReadyRead(10000) && portal_->readLine().trimmed() == "ready";
    }

    // Starts kvarilan with nothing but what a desktop session gives every program, and `desktop`
    // as the session's XDG_CURRENT_DESKTOP where given.
    bool startProgram(const QString& desktop = {}) {
        QProcessEnvironment environment;
        if (!desktop.isEmpty())
            environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        program_ = std::make_unique<QProcess>();
        DiesWithTheTest(*program_);
        program_->setProcessEnvironment(environment);
        program_->setProcessChannelMode(QProcess::ForwardedChannels);
        program_->start(QStringLiteral(KVARILAN_PROGRAM), {});
        return program_->waitForStarted();
    }

    // The colour the program's window shows, or why there is none to read.
    QString windowColour() const {
        if (program_->state() != QProcess::Running)
            return QStringLiteral("program ended");
        const std::optional<std::uint32_t> rgb =
            screen_->pixel(program_->processId(), kFromRight, kFromTop);
        if (!rgb)
            return QStringLiteral("no window");
        return QStringLiteral("#%1").arg(*rgb, 6, 16, QLatin1Char('0'));
    }

    // Waits, within the bound, for the window to show `expected`; then the colour it shows.
    // (QTRY_COMPARE would wait twice as long again before failing.)
    QString colourAfterWaiting(const QString& expected) const {
        QString shown;
        const auto showsIt = [&] {
            shown = windowColour();
            return shown == expected;
        };
        return QTest::qWaitFor(showsIt, kSwitchTimeoutMs) ? expected : shown;
    }

    // Calls the stand-in's control interface and waits for its answer.
    static QDBusMessage tell(const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/standin"),
            QStringLiteral("org.kvarilan.Test.PortalStandIn"), method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call);
    }

    static uint count(const char* method) {
        return tell(QString::fromLatin1(method)).arguments().value(0).toUInt();
    }

  private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run the test under dbus-run-session");
        QVERIFY(runtimeDir_.isValid());
        // Xvfb takes a free display number itself and writes it to standard output.
        DiesWithTheTest(xvfb_);
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start(
            QStringLiteral(KVARILAN_XVFB),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
             QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QDeadlineTimer deadline(10000);
        while (!xvfb_.canReadLine() && !deadline.hasExpired() &&
               xvfb_.waitForReadyRead(int(deadline.remainingTime()))) {
        }
        const QByteArray number = xvfb_.readLine().trimmed();
        QVERIFY2(!number.isEmpty(), "Xvfb did not start");
        display_ = QLatin1Char(':') + QString::fromLatin1(number);
        screen_ = std::make_unique<ScreenReader>(display_.toStdString());
        QVERIFY2(screen_->isOpen(), "cannot open Xvfb's display");
    }

    void cleanupTestCase() {
        screen_.reset();
        Stop(xvfb_);
    }

    void cleanup() {
        if (program_)
            Stop(*program_);
        program_.reset();
        if (portal_)
            Stop(*portal_);
        portal_.reset();
    }

    // Starts under the desktop's preference, then follows each change while its window is open.
    void followsTheDesktop_data() {
        QTest::addColumn<uint>("atStartUp");
        QTest::addColumn<QList<uint>>("changes");
        QTest::newRow("light, to dark, back to light")
            << kPrefersLight << QList<uint>{kPrefersDark, kPrefersLight};
        QTest::newRow("dark, to light") << kPrefersDark << QList<uint>{kPrefersLight};
    }
    void followsTheDesktop() {
        QFETCH(uint, atStartUp);
        QFETCH(QList<uint>, changes);
        QVERIFY(startPortal(atStartUp));
        QVERIFY(startProgram());
        // The program asks for the changes before it reads the preference, and the bus keeps its
        // messages in order: once its Read is here, every change sent from now on reaches it.
        const auto asked = [] { return count("Reads") >= 1; };
        QVERIFY2(QTest::qWaitFor(asked, kSwitchTimeoutMs), "the program did not ask the portal");
        QCOMPARE(colourAfterWaiting(WindowColourFor(atStartUp)), WindowColourFor(atStartUp));
        for (const uint scheme : changes) {
            QCOMPARE(tell(QStringLiteral("Set"), {scheme}).type(), QDBusMessage::ReplyMessage);
            QCOMPARE(colourAfterWaiting(WindowColourFor(scheme)), WindowColourFor(scheme));
        }
    }

    // The window's first frame is already in the desktop's scheme, whoever decides it: no light
    // frame before the dark palette, and no theme's own palette before the program's. The window
    // is read as fast as the server answers, from the moment it maps until it shows its scheme
    // with the portal asked; every colour it showed meanwhile is kept, in order.
    void firstFrameIsTheDesktops_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<uint>("atStartUp");
        QTest::addColumn<bool>("portalAnswers");
        QTest::addColumn<QString>("expected");  // empty: the GTK theme's own light colour
        const QString generic;
        const QString gnome = QStringLiteral("GNOME");
        QTest::newRow("generic theme, dark") << generic << kPrefersDark << true << kDarkWindow;
        QTest::newRow("generic theme, light") << generic << kPrefersLight << true << kLightWindow;
        // Start-up does not wait for a portal that never answers: the window shows as it is.
        QTest::newRow("generic theme, dark, no answer")
            << generic << kPrefersDark << false << kLightWindow;
        QTest::newRow("GTK theme, dark") << gnome << kPrefersDark << true << kDarkWindow;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        QTest::newRow("GTK theme, light") << gnome << kPrefersLight << true << QString();
#else
        QTest::newRow("GTK theme, light") << gnome << kPrefersLight << true << kLightWindow;
#endif
    }
    void firstFrameIsTheDesktops() {
        QFETCH(QString, desktop);
        QFETCH(uint, atStartUp);
        QFETCH(bool, portalAnswers);
        QFETCH(QString, expected);
        if (!desktop.isEmpty() && !QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                                     QStringLiteral("/platformthemes/libqgtk3.so")))
            QSKIP("Qt's GTK theme (qt6-gtk-platformtheme) is not installed");
        QVERIFY(startPortal(atStartUp, !portalAnswers));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(startProgram(desktop));
        const auto right = [&](const QString& colour) {
            return expected.isEmpty()
                       ? colour != kDarkWindow && colour != kLightWindow && colour != kUnpainted
                       : colour == expected;
        };
        QStringList shown;  // each colour since the first painted frame, with when it came
        QString last;
        std::optional<unsigned long> window;
        const QDeadlineTimer deadline(kSwitchTimeoutMs);
        while (!deadline.hasExpired()) {
            QVERIFY2(program_->state() == QProcess::Running, "the program ended");
            if (!window) {
                window = screen_->window(program_->processId());
                continue;
            }
            const std::optional<std::uint32_t> rgb =
                screen_->windowPixel(*window, kFromRight, kFromTop);
            if (!rgb)
                continue;
            const QString colour = QStringLiteral("#%1").arg(*rgb, 6, 16, QLatin1Char('0'));
            if (colour == kUnpainted && shown.isEmpty())
                continue;
            if (colour != last) {
                shown << QStringLiteral("%1 at %2 ms").arg(colour).arg(clock.elapsed());
                last = colour;
            }
            // Only the colour that settles it is worth a call to the stand-in.
            if (right(colour) && count("Reads") + count("ReadAlls") >= 1)
                break;
        }
        const QString seen = shown.join(QStringLiteral(", "));
        QVERIFY2(shown.size() == 1 && right(last), qPrintable(seen));
    }

    // Qt's GTK theme, on a GNOME desktop: from Qt 6.5 on it hears the portal itself and hands Qt
    // GTK 3's palette, light under Adwaita whatever the desktop prefers. The windows are dark
    // under a dark preference all the same, as under Qt 6.4, and the theme's own light colours
    // come back with a light one; where Qt hears the desktop the program asks the portal nothing.
    void underQtsGtkTheme() {
        const QString gtkTheme = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                 QStringLiteral("/platformthemes/libqgtk3.so");
        if (!QFileInfo::exists(gtkTheme))
            QSKIP("Qt's GTK theme (qt6-gtk-platformtheme) is not installed");
        QVERIFY(startPortal(kPrefersDark));
        QVERIFY(startProgram(QStringLiteral("GNOME")));
        QCOMPARE(colourAfterWaiting(kDarkWindow), kDarkWindow);
        QCOMPARE(tell(QStringLiteral("Set"), {kPrefersLight}).type(), QDBusMessage::ReplyMessage);
        QString shown;
        const auto light = [&] {
            shown = windowColour();
            return shown.startsWith(u'#') && shown != kDarkWindow;
        };
        QVERIFY2(QTest::qWaitFor(light, kSwitchTimeoutMs), qPrintable(shown));
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        QVERIFY2(shown != kLightWindow, "the style's own palette, not the GTK theme's");
#endif
        QCOMPARE(tell(QStringLiteral("Set"), {kPrefersDark}).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(colourAfterWaiting(kDarkWindow), kDarkWindow);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        QVERIFY(count("ReadAlls") >= 1);
        QCOMPARE(count("Reads"), 0u);
#endif
    }
};

QTEST_GUILESS_MAIN(TestProgramScheme)
#include "tst_programscheme.moc"
