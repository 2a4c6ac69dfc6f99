// A program file that opens a host file: must not compile.
#include <cstdio>

int probeFile() {
    std::FILE* file = std::fopen("KORVA.CFG", "rb");
    return file != nullptr;
}
