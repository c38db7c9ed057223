#include "platform/DesktopScheme.h"

#include <QGuiApplication>
#include <QObject>
#include <QStyleHints>
#include <memory>
#include <optional>
#include <utility>

namespace kvarilan::ui {

// Windows broadcasts a change to every top-level window, and a desktop may write the same
// setting again: what the windows show changes only with the preference. The variants copy the
// callback; every copy shares the preference told last.
void FollowDesktopScheme(QObject* owner, SchemeHeard heard, SchemeAnswered answered) {
    if (!answered)
        answered = [] {};
    auto told = std::make_shared<std::optional<DesktopScheme>>();
    SchemeHeard once = [heard = std::move(heard), told](DesktopScheme scheme) {
        if (*told == scheme)
            return;
        *told = scheme;
        heard(scheme);
    };
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Where Qt hears the desktop, its answer is the one: Qt's theme has asked already, while the
    // application started, and the program only waits until that answer is in.
    QStyleHints* hints = QGuiApplication::styleHints();
    if (hints->colorScheme() != Qt::ColorScheme::Unknown) {
        const auto tell = [once](Qt::ColorScheme scheme) {
            once(scheme == Qt::ColorScheme::Dark    ? DesktopScheme::PreferDark
                 : scheme == Qt::ColorScheme::Light ? DesktopScheme::PreferLight
                                                    : DesktopScheme::NoPreference);
        };
        tell(hints->colorScheme());
        QObject::connect(hints, &QStyleHints::colorSchemeChanged, owner, tell);
        AwaitQtsDesktopScheme(owner, std::move(answered));
        return;
    }
#endif
    AskDesktopScheme(owner, std::move(once), std::move(answered));
}

}  // namespace kvarilan::ui
