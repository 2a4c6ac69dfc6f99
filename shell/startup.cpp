#include "shell/startup.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/events.h"
#include "platform/script.h"
#include "shell/break_handlers.h"
#include "shell/command_line.h"
#include "shell/program_state.h"
#include "shell/screen_buffers.h"
#include "ui/dialog.h"
#include "ui/graphics.h"
#include "ui/hooks.h"
#include "ui/input.h"

namespace {

int64_t startTime = 0;
bool shuttingDown = false;

// Window closed, SIGTERM or SIGHUP, or the end of an input script: an orderly quit.
void quitRequested(platform::QuitReason) {
    abortProgram(closingLine);
}

// The text that stands in for the start-up picture when it cannot be shown.
void showStartupBanner() {
    static const char* const lines[] = {
        "KORVA v1.1a",
        "Piano score editor, player and tutor.",
        "Free software for Linux; see the manual for your rights and the warranty.",
    };
    int row = 0;
    for (const char* line : lines) {
        std::printf("%s\n", line);
        drawCellText(0, row++, line, 7, 0, false);
    }
    std::fflush(stdout);
}

void setUpMouse() {
    mouseReset();
    doubleClickTicks = 6;
    if (!mousePresent()) return;
    mouseSetPosition(0, 0);
    mouseSetRangeX(0, screen.maxX - 8);
    mouseSetRangeY(0, screen.maxY - 8);
}

}  // namespace

void runProgram(int argc, const char* const* argv) {
    startupPhase = 0;
    installProgramHooks();
    platform::setCriticalErrorHandler(criticalErrorHandler);
    platform::setBreakHandler(startupBreakHandler);
    platform::setQuitHandler(quitRequested);
    platform::installSignalHandlers();
    platform::loadScriptFromEnvironment();
    parseCommandLine(argc, argv);

    startupPhase = 1;
    startGraphics();
    startTime = platform::dosCalendarTime();
    showStartupBanner();
    setUpMouse();

    startupPhase = 2;
    allocateScreenBuffers();

    startupPhase = 3;
    buildDialogButtons();

    cornerImage->setRect(0, 0, 16, 16);
    platform::setBreakHandler(breakHandler);

    // The main loop joins here; until then any key or click ends the program.
    do {
        waitEvent();
    } while (inputEvent.source == 1 && mouseEvent != kMouseLeftPress &&
             mouseEvent != kMouseRightPress);
    abortProgram(closingLine);
}

void shutDown(const char* text) {
    if (shuttingDown) fatalExit(text);  // a fatal error while shutting down: just end
    shuttingDown = true;
    if (startupPhase >= 2) freeScreenBuffers();
    fatalExit(text);
}
