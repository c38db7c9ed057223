#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QProxyStyle;

namespace kvarilan::ui {

// The menu bar from the keyboard, as desktop programs have it: Alt pressed and released alone
// puts the keyboard in the bar with its first menu shown current, F10 opens the first menu, the
// arrows and Enter choose, Esc steps back: from a menu opened by F10 straight to the field the
// keyboard left, as GTK has it, from one reached through the bar to the bar, as Qt and KDE have
// it, and from the bar to the field. Qt's bar does the Alt
// part itself where the style lets it, but Fusion draws the current menu's title as any other
// until it opens: under a style that does not let Alt through or does not show the current title
// (a title drawn once each way tells), the bar gets the same style told to, made when Alt is
// first pressed, so that start-up makes nothing more, and dropped when the program's style
// changes.
class MenuBarKeys : public QObject {
    Q_OBJECT

  public:
    explicit MenuBarKeys(QMenuBar* bar);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void offerAltNavigation();
    bool menuEvent(QMenu* menu, QEvent* event);

    QMenuBar* bar_;
    QPointer<QProxyStyle> style_;  // the bar's own, while it has one
    bool fromF10_ = false;         // the menus open were reached by F10
};

}  // namespace kvarilan::ui
