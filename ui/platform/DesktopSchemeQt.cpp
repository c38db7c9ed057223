// Built on Linux without D-Bus: there is no portal to ask, and nothing is told.
#include "platform/DesktopScheme.h"

namespace kvarilan::ui {

void AskDesktopScheme(QObject*, SchemeHeard, SchemeAnswered answered) {
    answered();
}

void AwaitQtsDesktopScheme(QObject*, SchemeAnswered answered) {
    answered();
}

}  // namespace kvarilan::ui
