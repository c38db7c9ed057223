/*
 * Joins the reader if one started: destroying a joinable std::thread terminates.
 */
#include "platform/FontDatabaseReadAhead.h"

namespace kvarilan::ui {

FontDatabaseReadAhead::~FontDatabaseReadAhead() {
    if (reader_.joinable())
        reader_.join();
}

}  // namespace kvarilan::ui
