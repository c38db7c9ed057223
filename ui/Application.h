// The application object: the program's one error report, the decimal separator kept in step
// with the user's locale, and the windows' colours with the desktop's dark preference.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>

#include "forms/ErrorReport.h"
#include "look/Scheme.h"
#include "platform/DesktopScheme.h"

class QEventLoop;

namespace kvarilan::ui {

class Application : public QApplication, public ErrorReport {
    Q_OBJECT

  public:
    // Shows a report: (caption, text). The default is a modal critical message box.
    using Presenter = std::function<void(const QString& caption, const QString& text)>;

    Application(int& argc, char** argv);

    // The running application; nullptr before it is created or when another QApplication runs.
    static Application* instance();

    // The executable's file name without its directory, cut at its first full stop, with every
    // character after the first in lower case: "/usr/bin/KVARILAN.bin" gives "Kvarilan".
    static QString TitleFromExecutable(const QString& path);
    QString title() const { return title_; }

    // Shows one error and returns; the program goes on with the next event.
    void reportError(const QString& message) override;

    // Replaces how reports are shown (tests count them instead of showing a box).
    void setPresenter(Presenter presenter);

    // Shows the desktop's dark or light preference from now on, as its watcher (a child of the
    // owner) tells it, for as long as the owner lives. Watches nothing when a platform theme
    // chose the palette and does not hear the desktop itself.
    void followDesktopScheme(QObject* owner);

    // Waits, for at most `bound`, until the desktop has answered followDesktopScheme(), so that
    // the first window shows its colours in its first frame; returns at once where the answer is
    // in or nothing was asked. Events go on meanwhile.
    void awaitDesktopScheme(std::chrono::milliseconds bound);

  protected:
    bool event(QEvent* event) override;

  private:
    QString title_;
    Presenter presenter_;
    Scheme scheme_;
    QPointer<DesktopSchemeWatcher> desktopScheme_;  // while followed
    QEventLoop* waiting_ = nullptr;                 // while awaitDesktopScheme() waits
};

}  // namespace kvarilan::ui
