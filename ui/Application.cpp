#include "Application.h"

#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyle>
#include <QTimer>

#include "look/Fonts.h"
#include "platform/DesktopScheme.h"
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
    if (look.style.isEmpty())
        return;
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    if (!IsStyle(style, look.style))
        QApplication::setStyle(look.style);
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
    if (!Scheme::MayChoosePalette())
        return;
    answerDue_ = true;
    FollowDesktopScheme(
        owner, [this](DesktopScheme scheme) { scheme_.show(scheme == DesktopScheme::PreferDark); },
        [this] {
            answerDue_ = false;
            if (waiting_)
                waiting_->quit();
        });
}

void Application::awaitDesktopScheme(std::chrono::milliseconds bound) {
    if (!answerDue_)
        return;
    QEventLoop loop;
    waiting_ = &loop;
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    loop.exec();
    waiting_ = nullptr;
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
