// Where the program asks the desktop nothing itself: Windows from Qt 6.5 on, whose platform
// tells the app mode through Qt; Linux built without D-Bus, with no portal to ask. Qt's answer is
// the watcher's where Qt has one, now or later; on Qt 6.4 without D-Bus it tells nothing.
#include "platform/DesktopScheme.h"

namespace kvarilan::ui {

void DesktopSchemeWatcher::askDesktop() {
    answer("none: nothing else is asked here");
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// Qt's platform has its answer at once (Windows'), or asks over a bus the program does not use.
void DesktopSchemeWatcher::awaitQtsAnswer() {
    answer("Qt's, at once");
}
#endif

}  // namespace kvarilan::ui
