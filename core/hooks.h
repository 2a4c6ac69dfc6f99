// The program-wide hooks: one table of functions that the shell fills first thing at start-up.
// Low-level code reports fatal errors, messages and memory shortage only through them, so that
// it does not depend on the screens above it.
#pragma once

#include <cstdint>

// What a key is, in KeyResult::kind and InputEvent::kind.
enum KeyKind : int16_t {
    kKeyNone = 0,
    kKeyCharacter = 1,  // code is the character
    kKeyExtended = 2,   // code is the scan code (arrows, function keys, Alt+letter)
};

// Code and kind of a key (or of the click that stands for a key), as the prompts return them.
struct KeyResult {
    int16_t code = 0;
    int16_t kind = kKeyNone;
};

// The message of every operation that ran short of far memory.
inline constexpr char kNotEnoughMemory[] = "Not enough memory for selected operation. Hit <Enter>.";

struct ProgramHooks {
    void (*abortProgram)(const char* text);  // never returns
    void (*showMessage)(const char* text);
    int16_t (*askOkCancel)(const char* text);  // 0 OK, 1 Cancel
    void (*promptBox)(KeyResult& result, const char* text, const char* keys);
    void (*statusMessage)(const char* text);
    int16_t (*outOfMemory)();
    int16_t (*releaseMemory)();  // 1 when free far memory changed
};

// The table. Until the shell installs its own, the entries print to standard error, answer
// Cancel, and abortProgram ends the process, so that tools and tests can use low-level code.
extern ProgramHooks programHooks;

// Calls the abortProgram hook; never returns even if a hook does.
[[noreturn]] void abortProgram(const char* text);
