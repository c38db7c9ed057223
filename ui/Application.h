// The application object: the program's one error report, and the decimal separator kept in
// step with the user's locale.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

#include "forms/ErrorReport.h"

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

  protected:
    bool event(QEvent* event) override;

  private:
    QString title_;
    Presenter presenter_;
};

}  // namespace kvarilan::ui
