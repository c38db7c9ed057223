// Following the desktop's dark preference, against a stand-in for the settings portal on a
// private session bus: the test runs under dbus-run-session. What the desktop tells (the seam)
// and what the windows show of it (the look), apart and together as the application joins them.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <chrono>

#include "Application.h"
#include "look/Colours.h"
#include "platform/DesktopScheme.h"
#include "platform/Logging.h"
#include "uitest.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

bool IsDark() {
    return QApplication::palette() == DarkFusionPalette();
}

bool IsStylesOwn() {
    return IsStylesOwnPalette(QApplication::palette());
}

// A light palette of someone else's choosing, as qt6ct's "sand" scheme hands it to Qt.
QPalette ChosenPalette() {
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xff, 0xff, 0xdc));
    palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xdc));
    return palette;
}

// The program's own log while it lives, kvarilan.* turned on; everything else goes on to the
// test's handler.
class KeptLog {
  public:
    KeptLog() {
        kept_ = this;
        QLoggingCategory::setFilterRules(QStringLiteral("kvarilan.*=true"));
        previous_ = qInstallMessageHandler(&KeptLog::handle);
    }
    ~KeptLog() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
        kept_ = nullptr;
    }
    KeptLog(const KeptLog&) = delete;
    KeptLog& operator=(const KeptLog&) = delete;

    QStringList lines;

  private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const QLatin1String category(context.category ? context.category : "");
        if (category.startsWith(QLatin1String("kvarilan.")))
            kept_->lines << category + QStringLiteral(": ") + text;
        else
            kept_->previous_(type, context, text);
    }

    static inline KeptLog* kept_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

}  // namespace

class TestDesktopScheme : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QProcess> portal_;
    std::unique_ptr<QObject> owner_;  // following ends with it

    void follow() { Application::instance()->followDesktopScheme(owner_.get()); }

    // Starts the stand-in and waits until it holds the portal's name.
    bool startPortal(const QStringList& arguments) {
        portal_ = std::make_unique<QProcess>();
        portal_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portal_->start(QStringLiteral(KVARILAN_PORTAL_STANDIN), arguments);
        return portal_->waitForReadyRead(10000) && portal_->readLine().trimmed() == "ready";
    }

    // Calls the stand-in and waits for its answer.
    static QDBusMessage ask(const QString& interface, const QString& method,
                            const QVariantList& arguments = {}) {
        const QString path = interface == QLatin1String("org.freedesktop.DBus.Peer")
                                 ? QStringLiteral("/")
                                 : QStringLiteral("/standin");
        QDBusMessage call = QDBusMessage::createMethodCall(kPortal, path, interface, method);
        call.setArguments(arguments);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            qWarning("%s", qPrintable(reply.errorMessage()));
        return reply;
    }

    static bool tell(const QString& method, const QVariantList& arguments = {}) {
        return ask(QStringLiteral("org.kvarilan.Test.PortalStandIn"), method, arguments).type() ==
               QDBusMessage::ReplyMessage;
    }

    // Sets the desktop's preference and lets the SettingChanged it sends be handled: the
    // stand-in emits it before answering, and the bus keeps one sender's messages in order.
    static bool setScheme(uint value) {
        if (!tell(QStringLiteral("Set"), {QVariant(value)}))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    // Waits until the stand-in has had the program's Read (a question sent without waiting may
    // reach it after a later blocking call), then lets its answer, sent before the Ping's, be
    // handled.
    static bool settle() {
        const auto reads = [] {
            const QDBusMessage reply =
                ask(QStringLiteral("org.kvarilan.Test.PortalStandIn"), QStringLiteral("Reads"));
            return reply.arguments().value(0).toUInt();
        };
        if (!QTest::qWaitFor([&] { return reads() >= 1; }))
            return false;
        const bool answered =
            ask(QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")).type() ==
            QDBusMessage::ReplyMessage;
        QCoreApplication::processEvents();
        return answered;
    }

  private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run the test under dbus-run-session");
    }

    void init() {
        QApplication::setPalette(QPalette());
        QVERIFY(IsStylesOwn());
        owner_ = std::make_unique<QObject>();
        // A missing portal, an error or a slow answer is nothing to tell anyone about.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    }

    void cleanup() {
        owner_.reset();
        if (portal_) {
            portal_->kill();
            portal_->waitForFinished();
            portal_.reset();
        }
        QApplication::setPalette(QPalette());
    }

    // What the desktop answers at start-up: only prefer-dark changes the palette.
    void startUp_data() {
        QTest::addColumn<QStringList>("portal");  // the stand-in's arguments; none: no portal
        QTest::addColumn<bool>("dark");
        QTest::newRow("prefers dark") << QStringList{QStringLiteral("1")} << true;
        QTest::newRow("prefers light") << QStringList{QStringLiteral("2")} << false;
        QTest::newRow("no preference") << QStringList{QStringLiteral("0")} << false;
        QTest::newRow("no such setting") << QStringList{QStringLiteral("error")} << false;
        QTest::newRow("no portal") << QStringList{} << false;
    }
    void startUp() {
        QFETCH(QStringList, portal);
        QFETCH(bool, dark);
        if (!portal.isEmpty())
            QVERIFY(startPortal(portal));
        follow();
        // The first window waits for the answer, whatever it is, and no longer: the bound is
        // only for a broken wait, which then fails here.
        const QDeadlineTimer bound(std::chrono::minutes(1));
        Application::instance()->awaitDesktopScheme(std::chrono::minutes(1));
        QVERIFY(!bound.hasExpired());
        QCOMPARE(IsDark(), dark);
        QCOMPARE(IsStylesOwn(), !dark);
    }

    // An open window follows the desktop both ways, with the rest of the recolouring, until its
    // follower is gone.
    void switchesWhileOpen() {
        QVERIFY(startPortal({QStringLiteral("2")}));
        TForm1 form1;
        const auto* label = form1.findChild<QLabel*>(QStringLiteral("Label1"));
        const auto labelColour = [label] { return label->palette().color(QPalette::WindowText); };
        follow();
        QVERIFY(settle());
        QVERIFY(IsStylesOwn());
        const QColor darkLabel = InkTable(DarkFusionPalette())[Ink::UnitLabel];
        QVERIFY(darkLabel != OwnColour(Ink::UnitLabel));
        const struct {
            uint value;
            bool dark;
        } steps[] = {{1, true}, {2, false}, {1, true}, {0, false}};
        for (const auto& step : steps) {
            QVERIFY(setScheme(step.value));
            KVARILAN_TRY_COMPARE(IsDark(), step.dark);
            // The windows hear of it through posted events.
            KVARILAN_TRY_COMPARE(labelColour(), step.dark ? darkLabel : OwnColour(Ink::UnitLabel));
        }
        owner_.reset();
        QVERIFY(setScheme(1));
        QVERIFY(IsStylesOwn());
    }

    // The question does not wait for its answer: start-up goes on, light, once the first window
    // has waited its moment, and turns dark when the answer comes.
    void aSlowAnswerHoldsNothingUp() {
        QVERIFY(startPortal({QStringLiteral("hold"), QStringLiteral("1")}));
        follow();
        QVERIFY(settle());
        Application::instance()->awaitDesktopScheme(std::chrono::milliseconds(1));
        QVERIFY(IsStylesOwn());
        QVERIFY(tell(QStringLiteral("Release")));
        KVARILAN_TRY_VERIFY(IsDark());
    }

    // A palette that a platform theme chose stays, whether it was there at start-up or came
    // later.
    void aChosenPaletteStays_data() {
        QTest::addColumn<bool>("atStartUp");
        QTest::newRow("chosen before start-up") << true;
        QTest::newRow("chosen while running") << false;
    }
    void aChosenPaletteStays() {
        QFETCH(bool, atStartUp);
        QVERIFY(startPortal({QStringLiteral("1")}));
        if (atStartUp)
            QApplication::setPalette(ChosenPalette());
        follow();
        if (!atStartUp) {
            QVERIFY(settle());
            KVARILAN_TRY_VERIFY(IsDark());
            QApplication::setPalette(ChosenPalette());
        }
        QVERIFY(setScheme(2));
        QVERIFY(setScheme(1));
        QVERIFY(QApplication::palette() == ChosenPalette());
    }

    // Nothing by default; with kvarilan.* on, the log says whom the program asked, what it heard
    // from whom, and the palette it chose: what a user's report carries.
    void logsWhatItHeardAndChose() {
        if (qEnvironmentVariableIsSet("QT_LOGGING_RULES") ||
            qEnvironmentVariableIsSet("QT_LOGGING_CONF"))
            QSKIP("the environment sets logging rules of its own");
        for (const QLoggingCategory* category : {&lcScheme(), &lcRegional(), &lcTextEngine()})
            QVERIFY2(!category->isDebugEnabled(), category->categoryName());
        QVERIFY(startPortal({QStringLiteral("1")}));
        KeptLog log;
        follow();
        Application::instance()->awaitDesktopScheme(std::chrono::minutes(1));
        const QStringList expected{
            QStringLiteral("kvarilan.scheme: asking the settings portal"),
            QStringLiteral("kvarilan.scheme: heard prefer-dark from the settings portal"),
            QStringLiteral("kvarilan.scheme: palette for prefer-dark: Fusion's dark palette"),
        };
        for (const QString& line : expected)
            QVERIFY2(log.lines.contains(line), qPrintable(log.lines.join(u'\n')));
    }

    // The watcher alone: every preference as the desktop states it (light and no preference
    // apart, which the look shows alike), each change once, and nothing once it is gone.
    void tellsEachChangeOnce() {
        QVERIFY(startPortal({QStringLiteral("2")}));
        QList<DesktopScheme> told;
        auto* watcher = new DesktopSchemeWatcher(owner_.get());
        QVERIFY(watcher->awaitingAnswer());
        QCOMPARE(watcher->systemPreference(), DesktopScheme::NoPreference);
        connect(watcher, &DesktopSchemeWatcher::systemPreferenceChanged, this,
                [&told, watcher] { told << watcher->systemPreference(); });
        QVERIFY(settle());
        QVERIFY(!watcher->awaitingAnswer());
        for (const uint value : {1u, 1u, 0u, 2u, 2u, 1u})
            QVERIFY(setScheme(value));
        const QList<DesktopScheme> expected{DesktopScheme::PreferLight, DesktopScheme::PreferDark,
                                            DesktopScheme::NoPreference, DesktopScheme::PreferLight,
                                            DesktopScheme::PreferDark};
        KVARILAN_TRY_COMPARE(told, expected);
        owner_.reset();
        QVERIFY(setScheme(0));
        QCOMPARE(told, expected);
    }
};

KVARILAN_UI_TEST_MAIN(TestDesktopScheme)
#include "tst_desktopscheme.moc"
