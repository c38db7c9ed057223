// What the program makes of the regional settings, whichever platform states them.
#include "platform/RegionalSettings.h"

#include <QList>
#include <stdexcept>

#include "kvarilan/numbertext.h"
#include "platform/Logging.h"

namespace kvarilan::ui {

void ReadDecimalSeparator() {
    const QString symbol = UserDecimalSymbol();
    // Code points, not UTF-16 units: a symbol outside the basic plane, two units long, stays whole
    // as one separator.
    const QList<uint> point = symbol.toUcs4();
    // For example "," gives U+002C; whatever follows the first code point is dropped.
    const char32_t separator = point.isEmpty() ? U'.' : static_cast<char32_t>(point.front());
    try {
        SetDecimalSeparator(separator);
        qCDebug(lcRegional, "decimal symbol \"%s\": the separator is \"%s\"",
                qUtf8Printable(symbol), qUtf8Printable(QString::fromUcs4(&separator, 1)));
    } catch (const std::invalid_argument&) {
        // Set outright, since this runs again on every LocaleChange and the separator of an
        // earlier reading could otherwise stay.
        SetDecimalSeparator(U'.');
        qCDebug(lcRegional,
                "decimal symbol \"%s\", not a separator numbers can take: the "
                "separator is \".\"",
                qUtf8Printable(symbol));
    }
}

}  // namespace kvarilan::ui
