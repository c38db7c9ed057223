#include "platform/Logging.h"
#include "platform/TextEngine.h"

namespace kvarilan::ui {

// Elsewhere Qt's own choice stands.
TextEngine ChooseTextEngine(int, char**) {
    qCDebug(lcTextEngine, "Qt's own choice: the program chooses none on this platform");
    return {};
}

}  // namespace kvarilan::ui
