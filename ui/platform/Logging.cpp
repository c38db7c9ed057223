#include "platform/Logging.h"

namespace kvarilan::ui {

// Information and worse on by default, debug off: the program logs nothing above debug.
Q_LOGGING_CATEGORY(lcScheme, "kvarilan.scheme", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRegional, "kvarilan.regional", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTextEngine, "kvarilan.textengine", QtInfoMsg)

}  // namespace kvarilan::ui
