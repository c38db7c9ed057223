#include "platform/TextEngine.h"

namespace kvarilan::ui {

// Elsewhere Qt's own choice stands.
TextEngine ChooseTextEngine(int, char**) {
    return {};
}

}  // namespace kvarilan::ui
