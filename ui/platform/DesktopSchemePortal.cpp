// The desktop's colour-scheme preference from the freedesktop settings portal, over D-Bus.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStringList>
#include <optional>
#include <utility>

#include "platform/DesktopScheme.h"

namespace kvarilan::ui {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Read wraps the value in a variant inside the reply's variant; SettingChanged in one.
std::optional<DesktopScheme> SchemeOf(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok || number > uint(DesktopScheme::PreferLight))
        return std::nullopt;
    return DesktopScheme(number);
}

// Hears the portal's SettingChanged for as long as it lives. The slot takes the whole message
// and reads the arguments itself: QtDBus finds a slot's parameter types by name, and knows
// QDBusVariant's only once something has used the type (here only Read's answer, later), so a
// slot taking one was never called; QDBusMessage it knows as soon as the bus is connected.
class SettingListener : public QObject {
    Q_OBJECT

  public:
    SettingListener(QObject* owner, SchemeHeard heard) : QObject(owner), heard_(std::move(heard)) {}

    void tell(const QVariant& value) const {
        if (const std::optional<DesktopScheme> scheme = SchemeOf(value))
            heard_(*scheme);
    }

  public slots:
    void settingChanged(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        if (arguments.size() != 3 || arguments[0].toString() != kNamespace ||
            arguments[1].toString() != kKey)
            return;
        tell(arguments[2]);
    }

  private:
    SchemeHeard heard_;
};

}  // namespace

void AskDesktopScheme(QObject* owner, SchemeHeard heard, SchemeAnswered answered) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answered();
        return;
    }
    auto* listener = new SettingListener(owner, std::move(heard));
    // No sender named: naming the portal's service would ask the bus for its owner and wait.
    bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), listener,
                SLOT(settingChanged(QDBusMessage)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kNamespace << kKey;
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(read), listener);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, listener,
                     [listener, answered = std::move(answered)](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *call;
                         if (!reply.isError())  // an error: no portal, or no such setting
                             listener->tell(reply.value().variant());
                         answered();
                     });
}

void AwaitQtsDesktopScheme(QObject* owner, SchemeAnswered answered) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answered();
        return;
    }
    // Qt's own question, whose answer only tells that Qt's is in.
    QDBusMessage readAll =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ReadAll"));
    readAll << QStringList{kNamespace};
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(readAll), owner);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, owner,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         answered();
                     });
}

}  // namespace kvarilan::ui

#include "DesktopSchemePortal.moc"
