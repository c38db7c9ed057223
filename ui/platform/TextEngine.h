// Which of Qt's engines draws the program's text, chosen before the application starts. The
// application's font suits it: main() hands `freeType` to SetApplicationFont (look/Fonts.h).
#pragma once

#include <string>
#include <vector>

namespace kvarilan::ui {

struct TextEngine {
    // To add to the command line the application is given.
    std::vector<std::string> arguments;
    bool freeType = false;  // Qt's FreeType engine, chosen here
};

// On Windows, Qt's FreeType engine where the system's UI face has a registered file for it to
// read (Windows itself always registers it) and the user chose no platform of their own;
// elsewhere Qt's own choice.
TextEngine ChooseTextEngine(int argc, char** argv);

// The command line with the engine's arguments added, ending in a null; it points into both.
std::vector<char*> CommandLine(int argc, char** argv, TextEngine& engine);

}  // namespace kvarilan::ui
