// A stand-in for the desktop's settings portal on a private session bus: answers Read and ReadAll
// for the colour-scheme preference and emits SettingChanged when told to.
//   settings_portal_standin VALUE        answers VALUE (0 no preference, 1 dark, 2 light)
//   settings_portal_standin hold VALUE   the same, but keeps each Read waiting until Release
//   settings_portal_standin error        answers every Read with the portal's NotFound error
// Tests steer it at /standin, interface org.kvarilan.Test.PortalStandIn: Set(u) changes the
// value and emits SettingChanged; Release() answers the Reads held so far; Reads() and ReadAlls()
// count the calls received (the program asks with Read, Qt's GTK theme with ReadAll). It prints
// "ready" once it holds the portal's name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QList>
#include <QMap>
#include <algorithm>
#include <cstdio>

namespace {

const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");

// ReadAll's answer, a{sa{sv}}: each namespace asked for, with its keys and values.
using AllSettings = QMap<QString, QVariantMap>;

class Settings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

  public:
    bool hold = false;
    bool fail = false;
    uint value = 0;
    uint reads = 0;
    uint readAlls = 0;

    // The value as the portal's Read gives it: a variant inside the reply's variant.
    QDBusVariant wrapped() const {
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(value))));
    }

    void release() {
        for (const QDBusMessage& call : std::as_const(held_))
            QDBusConnection::sessionBus().send(call.createReply(QVariant::fromValue(wrapped())));
        held_.clear();
    }

  public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        ++reads;
        if (fail || nameSpace != kNamespace || key != kKey) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        if (hold) {
            setDelayedReply(true);
            held_ << message();
            return {};
        }
        return wrapped();
    }

    // Namespaces are asked for by name or by a trailing "*"; an empty list asks for all.
    AllSettings ReadAll(const QStringList& namespaces) {
        ++readAlls;
        AllSettings all;
        const bool asked =
            namespaces.isEmpty() ||
            std::any_of(namespaces.begin(), namespaces.end(), [](const QString& name) {
                return name == kNamespace || name == u'*' ||
                       (name.endsWith(u'*') && kNamespace.startsWith(name.chopped(1)));
            });
        if (!fail && asked)
            all[kNamespace][kKey] = QVariant(value);
        return all;
    }

  private:
    QList<QDBusMessage> held_;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kvarilan.Test.PortalStandIn")

  public:
    explicit Control(Settings* settings) : settings_(settings) {}

  public slots:
    void Set(uint value) {
        settings_->value = value;
        // Sent as the portal sends it, "ssv". Emitting a Qt signal for QtDBus to relay would need
        // QDBusVariant registered by name first, and is dropped with a warning otherwise.
        QDBusMessage changed =
            QDBusMessage::createSignal(kPath, kSettings, QStringLiteral("SettingChanged"));
        changed << kNamespace << kKey << QVariant::fromValue(QDBusVariant(QVariant(value)));
        QDBusConnection::sessionBus().send(changed);
    }
    void Release() { settings_->release(); }
    uint Reads() const { return settings_->reads; }
    uint ReadAlls() const { return settings_->readAlls; }

  private:
    Settings* settings_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<AllSettings>();
    QStringList args = app.arguments().mid(1);
    Settings settings;
    if (!args.isEmpty() && args.front() == QLatin1String("hold")) {
        settings.hold = true;
        args.removeFirst();
    }
    if (args.size() != 1) {
        std::fputs("usage: settings_portal_standin [hold] VALUE | error\n", stderr);
        return 2;
    }
    settings.fail = args.front() == QLatin1String("error");
    settings.value = args.front().toUInt();
    Control control(&settings);

    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto exported = QDBusConnection::ExportAllSlots;
    if (!bus.registerObject(kPath, &settings, exported) ||
        !bus.registerObject(QStringLiteral("/standin"), &control, exported) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "settings_portal_standin: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "settings_portal_standin.moc"
