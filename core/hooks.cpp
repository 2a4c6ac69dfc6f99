#include "core/hooks.h"

#include <cstdio>
#include <cstdlib>

namespace {

void printAndExit(const char* text) {
    if (text != nullptr) std::printf("%s\n", text);
    std::fflush(stdout);
    std::exit(0);
}
void printMessage(const char* text) {
    std::fprintf(stderr, "%s\n", text);
}
int16_t answerCancel(const char* text) {
    printMessage(text);
    return 1;
}
void noKey(KeyResult& result, const char* text, const char*) {
    printMessage(text);
    result = KeyResult{27, 1};
}
int16_t reportOutOfMemory() {
    printMessage("Not enough memory for selected operation. Hit <Enter>.");
    return 0;
}
int16_t nothingReleased() {
    return 0;
}

}  // namespace

ProgramHooks programHooks = {printAndExit, printMessage,      answerCancel,   noKey,
                             printMessage, reportOutOfMemory, nothingReleased};

void abortProgram(const char* text) {
    programHooks.abortProgram(text);
    std::exit(0);
}
