// What the program hears of the desktop and what it makes of it, for a user's report: printed
// with QT_LOGGING_RULES='kvarilan.*=true', nothing otherwise. Everything is logged with qCDebug,
// which these categories leave off unless a rule turns it on; off, a message costs a test.
//   kvarilan.scheme      the dark or light preference: whom the program asks, what it heard
//                        from whom, the palette it chose, and the style the windows are drawn in
//   kvarilan.regional    the decimal symbol read from the regional settings, and the separator
//   kvarilan.textengine  the engine chosen to draw the text, and why
#pragma once

#include <QLoggingCategory>

namespace kvarilan::ui {

Q_DECLARE_LOGGING_CATEGORY(lcScheme)
Q_DECLARE_LOGGING_CATEGORY(lcRegional)
Q_DECLARE_LOGGING_CATEGORY(lcTextEngine)

}  // namespace kvarilan::ui
