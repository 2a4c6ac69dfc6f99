/*
 * Supplies the hook table that stands until another is installed: the entries print and then give
 * the answer that changes nothing, such as Cancel or the character 27. The abort entry writes with
 * dosWriteConsole, the others that print use dosWriteError.
 */
#include "core/hooks.h"

#include "platform/dos.h"

namespace {

void printAndExit(const char* text) {
    if (text != nullptr) {
        platform::dosWriteConsole(text);
        platform::dosWriteConsole("\n");
    }
    platform::dosExit(0);
}
void printMessage(const char* text) {
    platform::dosWriteError(text);
    platform::dosWriteError("\n");
}
int16_t answerCancel(const char* text) {
    printMessage(text);
    return 1;
}
void noKey(KeyResult& result, const char* text, const char*) {
    printMessage(text);
    result = KeyResult{27, kKeyCharacter};
}
int16_t reportOutOfMemory() {
    printMessage(kNotEnoughMemory);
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
    // Reached only when an installed hook returns; it keeps the [[noreturn]] promise.
    platform::dosExit(0);
}
