// Windows: the system's own style and message font, as Qt's Windows platform hands them.
#include "platform/NativeLook.h"

namespace kvarilan::ui {

NativeLook WindowsLook() {
    return {};
}

}  // namespace kvarilan::ui
