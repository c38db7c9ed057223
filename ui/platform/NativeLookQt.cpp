// Linux: Fusion, and the family Qt's own fallback theme names, which fontconfig resolves to the
// desktop's sans-serif.
#include "platform/NativeLook.h"

namespace kvarilan::ui {

NativeLook WindowsLook() {
    return {QStringLiteral("Fusion"), QStringLiteral("Sans Serif")};
}

}  // namespace kvarilan::ui
