#include "shell/startup.h"

#include <cstdio>
#include <string>

#include "core/hooks.h"
#include "edit/entry_state.h"
#include "piano3d/bmp_picture.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/events.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "shell/break_handlers.h"
#include "shell/command_line.h"
#include "shell/controls.h"
#include "shell/entry_links.h"
#include "shell/help_links.h"
#include "shell/main_loop.h"
#include "shell/measure_edit_links.h"
#include "shell/midi_links.h"
#include "shell/program_state.h"
#include "shell/score_element_links.h"
#include "shell/screen_buffers.h"
#include "shell/screen_links.h"
#include "shell/sound_links.h"
#include "song/config_file.h"
#include "song/song.h"
#include "ui/dialog.h"
#include "ui/directory_dialog.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/sprite_sets.h"
#include "views/keyboard_view.h"
#include "views/piano_files.h"
#include "views/score_view.h"

namespace {

int64_t startTime = 0;
bool shuttingDown = false;
// KORVA.CFG belongs to the program's folder, wherever the directory dialog has been since.
std::string configPath = kConfigFileName;

void fixConfigPath() {
    char folder[200];
    if (!platform::dosGetCurrentDir(0, folder, sizeof folder)) return;
    std::string path = std::string(1, static_cast<char>('A' + platform::dosGetDrive())) + ":\\";
    if (folder[0] != '\0') path = path + folder + "\\";
    configPath = path + kConfigFileName;
}

// Closing the window asks the quit question, as Alt+Q does, once the main loop runs; SIGTERM,
// SIGHUP and the end of an input script (or a close during start-up) quit in order at once.
void quitRequested(platform::QuitReason reason) {
    if (reason == platform::QuitReason::WindowClosed && startupPhase >= 5) {
        platform::biosPushKey(0, 0x10);
        return;
    }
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
        platform::dosWriteConsole(line);
        platform::dosWriteConsole("\n");
        drawCellText(0, row++, line, 7, 0, false);
    }
}

// The start-up picture stays up for at least three seconds.
void waitForPicture() {
    while (platform::dosCalendarTime() < startTime + 3) platform::idle();
}

}  // namespace

void setUpMouse() {
    mouseReset();
    doubleClickTicks = 6;
    if (!mousePresent()) return;
    mouseSetPosition(0, 0);
    mouseSetRangeX(0, screen.maxX - 8);
    mouseSetRangeY(0, screen.maxY - 8);
}

void runProgram(int argc, const char* const* argv) {
    startupPhase = 0;
    fixConfigPath();
    installProgramHooks();
    platform::setCriticalErrorHandler(criticalErrorHandler);
    platform::setBreakHandler(startupBreakHandler);
    platform::setQuitHandler(quitRequested);
    platform::installSignalHandlers();
    platform::loadScriptFromEnvironment();
    parseCommandLine(argc, argv);

    startupPhase = 1;
    openSound();
    startGraphics();
    startTime = platform::dosCalendarTime();
    if (!showLogo()) showStartupBanner();
    setUpMouse();

    startupPhase = 2;
    createSong();
    loadNotationSprites();
    loadSongControlSprites();
    allocateScreenBuffers();
    createScoreView();

    startupPhase = 3;
    createControls();
    buildDialogButtons();
    linkScreens();
    linkEntryWindow();
    linkHelp();
    linkPlayback();
    linkMidiImport();
    linkScoreElementCommands();
    linkMeasureEditing();

    startupPhase = 4;
    loadPianoTables();
    waitForPicture();
    installMissingPictures();
    loadFlatPicture();

    startupPhase = 5;
    platform::setActivePage(1);
    platform::clearPage();
    platform::setActivePage(0);
    platform::clearPage();
    applyProgramPalette();
    keyboardViewColours.pointer = 13;
    keyboardViewColours.playbackMarkOutline = 14;
    theSong->newSong();
    loadConfig(globalConfig, configPath.c_str());
    tutorMeasureCount = globalConfig.tutorMeasureCount;
    showTutorMeasureCount();
    entryDuration = kQuarterNote;
    drawWholeScreen();

    cornerImage->setRect(0, 0, 16, 16);
    platform::setBreakHandler(breakHandler);

    createSpaceKeyControl();
    buildControlLists();
    runMainLoop();
}

void shutDown(const char* text) {
    if (shuttingDown) fatalExit(text);  // a fatal error while shutting down: just end
    shuttingDown = true;
    restoreProgramFolder();  // a quit from inside the directory dialog
    if (startupPhase >= 5) {
        globalConfig.tutorMeasureCount = tutorMeasureCount;
        // A failure to store the settings is ignored: no critical-error line may hold up
        // the end of the program.
        platform::setCriticalErrorHandler(nullptr);
        storeConfig(globalConfig, configPath.c_str());
    }
    if (startupPhase >= 4) freePianoData();
    if (startupPhase >= 3) {
        unlinkPlayback();
        unlinkMidiImport();
        unlinkEntryWindow();
        unlinkScreens();
        unlinkHelp();
        freeControls();
    }
    if (startupPhase >= 2) {
        freeScoreView();
        destroySong();
        freeSpriteSets();
        freeScreenBuffers();
    }
    if (startupPhase >= 1) closeSound();
    fatalExit(text);
}
