/*
 * Builds an argv-style array of pointers into argv and engine.arguments, so both must outlive it
 * unchanged.
 */
#include "platform/TextEngine.h"

namespace kvarilan::ui {

std::vector<char*> CommandLine(int argc, char** argv, TextEngine& engine) {
    std::vector<char*> line(argv, argv + argc);
    for (std::string& argument : engine.arguments)
        line.push_back(argument.data());
    line.push_back(nullptr);
    return line;
}

}  // namespace kvarilan::ui
