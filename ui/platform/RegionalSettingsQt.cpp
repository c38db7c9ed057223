// Regional settings where Qt follows them itself: its locale, and its own LocaleChange.
#include <QLocale>

#include "platform/RegionalSettings.h"

namespace kvarilan::ui {

QString UserDecimalSymbol() {
    return QLocale().decimalPoint();
}

void FollowRegionalSettings(QCoreApplication*) {}

}  // namespace kvarilan::ui
