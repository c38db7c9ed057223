// The desktop's font database read on a second core while start-up goes on, where the platform
// lets it. On Linux reading it (fontconfig's configuration and the list of installed fonts) is a
// good third of what the program does before its window first shows, and the first font the
// windows measure would wait for it; meanwhile the main thread asks the desktop for its colour
// scheme and builds the menus and the toolbar.
#pragma once

#include <thread>

namespace kvarilan::ui {

// Starts reading the font database on a thread of its own; the destructor waits for it. Qt fills
// the database once, under its own lock: a font asked for on another thread meanwhile waits for
// the reading to finish and then uses what it found. Where no thread can be started, and on
// Windows, nothing is read ahead and the first font asked for reads the database, as without
// this. Needs the application object, and must be over before it goes.
class FontDatabaseReadAhead {
  public:
    FontDatabaseReadAhead();
    ~FontDatabaseReadAhead();
    FontDatabaseReadAhead(const FontDatabaseReadAhead&) = delete;
    FontDatabaseReadAhead& operator=(const FontDatabaseReadAhead&) = delete;

  private:
    std::thread reader_;
};

}  // namespace kvarilan::ui
