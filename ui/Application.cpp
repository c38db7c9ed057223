/*
 * Settles the application's style, fonts and regional settings during construction, then shows
 * errors and keeps the palette in step with the desktop. Following the desktop creates a watcher
 * whose change signal reruns one palette lambda. Waiting for the desktop spins a local event loop
 * that either the watcher's answer or a timer ends, so following has to be called before waiting.
 * Both share the watcher pointer and the pointer to the running loop.
 */
#include "Application.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyle>
#include <QTimer>

#include "look/Fonts.h"
#include "platform/DesktopScheme.h"
#include "platform/Logging.h"
#include "platform/NativeLook.h"
#include "platform/RegionalSettings.h"

namespace kvarilan::ui {
namespace {

bool IsStyle(const QStyle* style, const QString& name) {
    return style->name().compare(name, Qt::CaseInsensitive) == 0;
}

// A platform theme's style and fonts would move and resize what the windows' design fixes; its
// palette stays. A proxy of the style (qt6ct's, which adds the user's menu icons and shortcut
// underlines) stays too.
void KeepNativeLook() {
    const NativeLook look = WindowsLook();
    SetWindowsFace(look.sansSerif);
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    // Copied before setStyle(), which deletes the style it replaces and would leave the pointer
    // dangling for the log line below.
    const QString given = style->name();
    if (!look.style.isEmpty() && !IsStyle(style, look.style))
        QApplication::setStyle(look.style);
    qCDebug(lcScheme, "style: %s (Qt gave %s)", qUtf8Printable(QApplication::style()->name()),
            qUtf8Printable(given));
}

}  // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), title_(TitleFromExecutable(applicationFilePath())) {
    KeepNativeLook();
    FollowRegionalSettings(this);
}

Application* Application::instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

QString Application::TitleFromExecutable(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // For "ABC.tar.gz" the index is 3, the stem "ABC" and the title "Abc". A name that begins with
    // a full stop gives an empty title.
    const QString stem = name.left(name.indexOf(u'.'));  // whole name when it has no full stop
    return stem.left(1) + stem.mid(1).toLower();
}

void Application::reportError(const QString& message) {
    const QString text = ReportText(message);
    if (presenter_) {
        presenter_(title_, text);
        return;
    }
    QMessageBox::critical(activeWindow(), title_, text);
}

void Application::setPresenter(Presenter presenter) {
    presenter_ = std::move(presenter);
}

void Application::followDesktopScheme(QObject* owner) {
    if (!Scheme::MayChoosePalette()) {
        qCDebug(lcScheme, "the palette is not the program's to choose: the desktop is not asked");
        return;
    }
    auto* watcher = new DesktopSchemeWatcher(owner);
    // A QPointer, so it turns null when the owner deletes the watcher, and awaitDesktopScheme()
    // then returns at once.
    desktopScheme_ = watcher;
    const auto show = [this, watcher] {
        const DesktopScheme preference = watcher->systemPreference();
        // NoPreference passes false too, so a desktop that withdraws its dark preference later
        // leaves the dark palette request behind.
        const Scheme::Shown shown = scheme_.show(preference == DesktopScheme::PreferDark);
        qCDebug(lcScheme, "palette for %s: %s", SchemeName(preference),
                shown == Scheme::Shown::Dark    ? "Fusion's dark palette"
                : shown == Scheme::Shown::Given ? "the palette the style and the platform give"
                                                : "the palette kept as it was, not the scheme's");
    };
    // Until the desktop tells a preference, the windows are as the style and platform give them.
    if (watcher->systemPreference() != DesktopScheme::NoPreference)
        show();
    // The lambda holds a raw watcher pointer; the connection ends with the watcher, its sender, so
    // the pointer is not used after that.
    connect(watcher, &DesktopSchemeWatcher::systemPreferenceChanged, this, show);
    connect(watcher, &DesktopSchemeWatcher::answered, this, [this] {
        if (waiting_)
            waiting_->quit();
    });
}

void Application::awaitDesktopScheme(std::chrono::milliseconds bound) {
    const auto awaiting = [this] {
        const DesktopSchemeWatcher* watcher = desktopScheme_.data();
        return watcher && watcher->awaitingAnswer();
    };
    if (!awaiting())
        return;
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    waiting_ = &loop;
    // With the loop as context, the timer's call is dropped if an answer ends the wait first and
    // the loop is destroyed.
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    loop.exec();
    // The loop lives on this stack frame, and a later answer would call quit() through a dangling
    // pointer if this stayed set.
    waiting_ = nullptr;
    qCDebug(lcScheme, "the first window waited %lld ms%s", qlonglong(waited.elapsed()),
            awaiting() ? ", and shows before the answer" : " for the answer");
}

bool Application::event(QEvent* event) {
    // Values already shown keep their texts; only what comes next uses the new separator.
    if (event->type() == QEvent::LocaleChange)
        ReadDecimalSeparator();
    if (event->type() == QEvent::ApplicationFontChange)
        ApplicationFontChanged();
    return QApplication::event(event);
}

}  // namespace kvarilan::ui
