// Built on Linux without D-Bus: there is no portal to ask, and the platform's palette stays.
#include "platform/DesktopScheme.h"

namespace kvarilan::ui {

void FollowDesktopScheme(QObject*) {}

}  // namespace kvarilan::ui
