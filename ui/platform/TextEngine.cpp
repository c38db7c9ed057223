#include "platform/TextEngine.h"

#include <QApplication>

namespace kvarilan::ui {

std::vector<char*> CommandLine(int argc, char** argv, TextEngine& engine) {
    std::vector<char*> line(argv, argv + argc);
    for (std::string& argument : engine.arguments)
        line.push_back(argument.data());
    line.push_back(nullptr);
    return line;
}

void SetApplicationFont(const TextEngine& engine) {
    // Every font of the windows is the desktop's sans-serif (PixelFont, which starts from this
    // one). The application's own font says so too, since Qt's line edits first lay out with it:
    // Qt then works out one list of fallback fonts for the two, not one each.
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    // Windows desktops scale by 125 and 150 % too. Through a scale Qt's FreeType engine draws
    // glyphs unhinted, at places laid out at 100 %: by widths hinted at 100 % and then scaled,
    // letters would stand unevenly apart, and synthesized bold is lost at 200 %. Hinted
    // vertically only, places come from the face's own widths at every scale, and text at 100 %
    // keeps crisp horizontal lines.
    if (engine.freeType)
        font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
}

}  // namespace kvarilan::ui
