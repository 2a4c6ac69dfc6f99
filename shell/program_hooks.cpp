#include <cstdio>

#include "platform/far_heap.h"
#include "shell/startup.h"
#include "shell/status_line.h"
#include "ui/far_list.h"
#include "ui/hooks.h"
#include "ui/input.h"
#include "ui/message_box.h"

// The message boxes of the toolkit replace these prompt-line forms once they exist.

namespace {

void lineMessage(const char* text) {
    showLineMessage(text);
}

int16_t lineOkCancel(const char* text) {
    return promptLine(text, "\r\033", 15, 4).code == '\r' ? 0 : 1;
}

void linePromptBox(KeyResult& result, const char* text, const char* keys) {
    result = promptLine(text, keys, 15, 4);
}

int16_t reportOutOfMemory() {
    programHooks.showMessage("Not enough memory for selected operation. Hit <Enter>.");
    farAllocFailed = 0;
    return 0;
}

// Frees what can be freed for a failed far allocation to be tried again.
int16_t releaseFarMemory() {
    std::size_t before = platform::farCoreLeft();
    farAllocFailed = 0;
    return platform::farCoreLeft() != before ? 1 : 0;
}

}  // namespace

void installProgramHooks() {
    programHooks.abortProgram = shutDown;
    programHooks.showMessage = showMessage;
    programHooks.askOkCancel = askOkCancel;
    programHooks.promptBox = promptBox;
    programHooks.statusMessage = statusMessage;
    programHooks.outOfMemory = reportOutOfMemory;
    programHooks.releaseMemory = releaseFarMemory;
}
