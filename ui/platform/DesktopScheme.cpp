/*
 * Keeps the last preference told and signals when it changes, whichever source tells it. The
 * constructor takes Qt's answer if Qt has one and otherwise asks the desktop; both ways report
 * through hear(), which compares and stores, and end the wait through answer(). A source must call
 * hear() before answer(), so that whoever waits for answered() finds the preference already set.
 */
#include "platform/DesktopScheme.h"

#include <QGuiApplication>
#include <QStyleHints>

#include "platform/Logging.h"

namespace kvarilan::ui {
namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
DesktopScheme FromQt(Qt::ColorScheme scheme) {
    return scheme == Qt::ColorScheme::Dark    ? DesktopScheme::PreferDark
           : scheme == Qt::ColorScheme::Light ? DesktopScheme::PreferLight
                                              : DesktopScheme::NoPreference;
}
#endif

}  // namespace

const char* SchemeName(DesktopScheme scheme) {
    switch (scheme) {
        case DesktopScheme::PreferDark:
            return "prefer-dark";
        case DesktopScheme::PreferLight:
            return "prefer-light";
        case DesktopScheme::NoPreference:
            break;
    }
    return "no-preference";
}

// hear() and answer() may run before this returns, when nobody can be connected to the signals
// yet, so the creator must also read systemPreference() and awaitingAnswer().
DesktopSchemeWatcher::DesktopSchemeWatcher(QObject* parent) : QObject(parent) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Where Qt hears the desktop, its answer is the one: Qt's theme asked already, while the
    // application started.
    if (QGuiApplication::styleHints()->colorScheme() != Qt::ColorScheme::Unknown) {
        followQt();
        return;
    }
    qCDebug(lcScheme, "Qt's platform theme tells no preference");
    // A theme may yet tell one: Qt's Windows platform, where the program asks nothing else.
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this](Qt::ColorScheme scheme) { hear(FromQt(scheme), "Qt"); });
#endif
    askDesktop();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
void DesktopSchemeWatcher::followQt() {
    QStyleHints* hints = QGuiApplication::styleHints();
    qCDebug(lcScheme, "Qt's platform theme hears the desktop: the program takes Qt's answer");
    hear(FromQt(hints->colorScheme()), "Qt");
    connect(hints, &QStyleHints::colorSchemeChanged, this,
            [this](Qt::ColorScheme scheme) { hear(FromQt(scheme), "Qt"); });
    awaitQtsAnswer();
}
#endif

void DesktopSchemeWatcher::hear(DesktopScheme scheme, const char* from) {
    // preference_ starts as NoPreference, so a first answer of no preference is no change and
    // emits nothing.
    const bool changed = scheme != preference_;
    qCDebug(lcScheme, "heard %s from %s%s", SchemeName(scheme), from, changed ? "" : ": no change");
    preference_ = scheme;
    if (changed)
        emit systemPreferenceChanged();
}

void DesktopSchemeWatcher::answer(const char* how) {
    if (!awaiting_)
        return;
    // Cleared before the signal: a slot sees awaitingAnswer() false, and a later call returns
    // above, so answered() comes once.
    awaiting_ = false;
    qCDebug(lcScheme, "first answer: %s", how);
    emit answered();
}

}  // namespace kvarilan::ui
