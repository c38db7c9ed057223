// What the program makes of the regional settings, whichever platform states them.
#include "platform/RegionalSettings.h"

#include <QList>
#include <stdexcept>

#include "kvarilan/numbertext.h"

namespace kvarilan::ui {

void ReadDecimalSeparator() {
    const QList<uint> point = UserDecimalSymbol().toUcs4();
    const char32_t separator = point.isEmpty() ? U'.' : static_cast<char32_t>(point.front());
    try {
        SetDecimalSeparator(separator);
    } catch (const std::invalid_argument&) {
        SetDecimalSeparator(U'.');
    }
}

}  // namespace kvarilan::ui
