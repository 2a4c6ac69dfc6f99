/*
 * Fills programHooks with the shell's functions, so code that knows only the hooks can report,
 * ask, free memory and stop the program.
 */
#include <cstdio>

#include "core/far_list.h"
#include "core/hooks.h"
#include "platform/far_heap.h"
#include "shell/startup.h"
#include "shell/status_line.h"
#include "song/song.h"
#include "ui/input.h"
#include "ui/message_box.h"

namespace {

int16_t reportOutOfMemory() {
    programHooks.showMessage(kNotEnoughMemory);
    farAllocFailed = 0;
    return 0;
}

// Frees what can be freed for a failed far allocation to be tried again.
int16_t releaseFarMemory() {
    // The free far memory before and after tells whether releasing gained anything: 1 means a new
    // try is worthwhile, 0 that nothing changed.
    std::size_t before = platform::farCoreLeft();
    releaseSongMemory();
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
