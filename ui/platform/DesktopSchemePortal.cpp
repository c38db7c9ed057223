// The desktop's colour-scheme preference from the freedesktop settings portal, over D-Bus.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "platform/DesktopScheme.h"
#include "platform/Logging.h"

namespace kvarilan::ui {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr const char* kPortal = "the settings portal";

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
    using Heard = std::function<void(DesktopScheme)>;

    SettingListener(QObject* owner, Heard heard) : QObject(owner), heard_(std::move(heard)) {}

    void tell(const QVariant& value) const {
        if (const std::optional<DesktopScheme> scheme = SchemeOf(value))
            heard_(*scheme);
        else
            qCDebug(lcScheme) << "the settings portal told a color-scheme of no known value:"
                              << value;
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
    Heard heard_;
};

}  // namespace

void DesktopSchemeWatcher::askDesktop() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer("none: no session bus");
        return;
    }
    qCDebug(lcScheme, "asking the settings portal");
    auto* listener =
        new SettingListener(this, [this](DesktopScheme scheme) { hear(scheme, kPortal); });
    // No sender named: naming the portal's service would ask the bus for its owner and wait.
    bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), listener,
                SLOT(settingChanged(QDBusMessage)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kNamespace << kKey;
    auto* reply = new QDBusPendingCallWatcher(bus.asyncCall(read), listener);
    connect(reply, &QDBusPendingCallWatcher::finished, listener,
            [this, listener](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> value = *call;
                if (value.isError()) {  // no portal, or no such setting
                    qCDebug(lcScheme, "no preference from the settings portal: %s",
                            qUtf8Printable(value.error().name()));
                    answer("none from the settings portal");
                    return;
                }
                listener->tell(value.value().variant());
                answer("from the settings portal");
            });
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// Qt's GTK theme asks the portal (ReadAll) without waiting, and tells a preference other than
// GTK's own later, through QStyleHints::colorSchemeChanged. Qt has no call or signal that says
// its theme's answer is in, and no signal at all where the answer is what the theme said first;
// so the program asks the same, on the same bus connection: the bus delivers one connection's
// calls in order, and the portal answers the same call the same way, in turn, so this answer
// comes after Qt's. Once it is in, Qt has its own, and the change it tells of it is already on
// its way to the watcher (Qt 6.8 delivers it in the same pass of the event loop), ahead of the
// window's first paint. A ping would not do: the portal's bus library answers it itself, perhaps
// ahead of the calls the portal still holds. Only the answer's arrival counts; what it says is
// Qt's to tell.
void DesktopSchemeWatcher::awaitQtsAnswer() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer("Qt's, at once: no session bus");
        return;
    }
    QDBusMessage readAll =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ReadAll"));
    readAll << QStringList{kNamespace};
    auto* reply = new QDBusPendingCallWatcher(bus.asyncCall(readAll), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        answer("Qt's, once its theme's question to the portal was answered");
    });
}
#endif

}  // namespace kvarilan::ui

#include "DesktopSchemePortal.moc"
