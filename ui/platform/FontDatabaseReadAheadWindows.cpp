#include "platform/FontDatabaseReadAhead.h"

namespace kvarilan::ui {

// Nothing read ahead: the program for Windows starts within its goal without it, and Qt's
// Windows font database, which Windows' own list of installed fonts fills, has not been tried
// off the GUI thread.
FontDatabaseReadAhead::FontDatabaseReadAhead() = default;

}  // namespace kvarilan::ui
