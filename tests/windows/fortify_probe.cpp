// Copies its first argument into a buffer of a size the compiler knows, by a length it does not:
// built with the program's flags, where they fortify it is a call to the checked __memcpy_chk.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    char buffer[16] = {};
    if (argc > 1)
        std::memcpy(buffer, argv[1], std::strlen(argv[1]));
    std::puts(buffer);
    return 0;
}
