// The user's regional settings as the desktop states them now, from one small source per
// platform chosen by the build: QLocale on Linux, the system itself on Windows, where Qt 6.4
// reads them once and never hears of a change.
#pragma once

#include <QString>

class QCoreApplication;

namespace kvarilan::ui {

// The decimal symbol the user chose ("," in a Russian locale); may be empty or longer than one
// character where the system allows it.
QString UserDecimalSymbol();

// Hands the application a QEvent::LocaleChange whenever the user changes the regional settings.
// On Linux Qt does this itself; on Windows the program listens for the system's broadcast.
void FollowRegionalSettings(QCoreApplication* app);

// Reads the decimal separator from the user's regional settings: the first character of the
// decimal symbol, "." when it has none. At start-up, and again on every LocaleChange.
void ReadDecimalSeparator();

}  // namespace kvarilan::ui
