// The console handles and the end of the program.
#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"

namespace platform {
namespace {

void writeAll(std::FILE* stream, const char* text) {
    if (text == nullptr) return;
    std::fputs(text, stream);
    std::fflush(stream);
}

}  // namespace

void dosWriteConsole(const char* text) {
    writeAll(stdout, text);
}

void dosWriteError(const char* text) {
    writeAll(stderr, text);
}

void dosExit(int status) {
    std::fflush(nullptr);
    std::exit(status);
}

}  // namespace platform
