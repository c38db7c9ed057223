// A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
#include <QFontDatabase>
#include <QList>
#include <QString>
#include <system_error>

#include "platform/FontDatabaseReadAhead.h"

namespace kvarilan::ui {

FontDatabaseReadAhead::FontDatabaseReadAhead() {
    try {
        reader_ = std::thread([] {
            try {
                // Any question fills the whole database first; one about no family asks nothing
                // besides.
                QFontDatabase::writingSystems(QString());
            } catch (...) {
                // Out of memory: the main thread meets the same when it reads fonts itself.
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first font asked for reads the database, as without this.
    }
}

}  // namespace kvarilan::ui
