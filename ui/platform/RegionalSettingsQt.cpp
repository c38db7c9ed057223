// Regional settings where Qt follows them itself: its locale, and its own LocaleChange.
#include <QLocale>

#include "platform/Logging.h"
#include "platform/RegionalSettings.h"

namespace kvarilan::ui {

QString UserDecimalSymbol() {
    const QLocale locale;
    qCDebug(lcRegional, "reading Qt's locale, %s", qUtf8Printable(locale.name()));
    return locale.decimalPoint();
}

void FollowRegionalSettings(QCoreApplication*) {}

}  // namespace kvarilan::ui
