#include "shell/sound_links.h"

#include <cstdio>

#include "core/hooks.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "shell/main_loop.h"
#include "shell/modes.h"
#include "shell/program_state.h"
#include "shell/status_line.h"
#include "sound/play_song.h"
#include "sound/sound_device.h"
#include "views/keyboard_view.h"
#include "views/score_view.h"

namespace {

// Until the graphics screen is open the device's messages go to the text screen.
void printDeviceMessage(const char* text) {
    platform::dosWriteConsole(text);
    platform::dosWriteConsole("...\n");
}

// The wait of the main loop keeps MIDI input flowing: the bytes are parsed (and echoed)
// there, and a complete message is handed to the wait.
int pollMidiInput(uint8_t& status, uint8_t& data1, uint8_t& data2) {
    if (soundDriver.pollMidiIn == nullptr) return 0;
    MidiMessage message;
    soundDriver.pollMidiIn(message);
    status = message.status;
    data1 = message.data1;
    data2 = message.data2;
    return status != 0 ? 1 : 0;
}

void startMidiInput() {
    if (soundDriver.startMidiIn != nullptr) soundDriver.startMidiIn();
}
void stopMidiInput() {
    if (soundDriver.stopMidiIn != nullptr) soundDriver.stopMidiIn();
}

void drawPlaybackMark(int16_t key) {
    drawKeyMark(key, currentMarkTable(), keyboardViewColours.playbackMarkFill,
                keyboardViewColours.playbackMarkOutline, 0);
}
void erasePlaybackMark(int16_t key) {
    eraseKeyMark(key);
}

// The picture comes back whole; the rectangles saved under the playback marks are forgotten.
void redrawKeyboardPicture() {
    for (int key = 0; key < kTableNotes; ++key)
        if (playKeyMarks[key] != 0) keyMarkState[key] = 0;
    drawKeyboard();
}

bool inPlayerMode() {
    return currentMode == kModePlayer;
}
bool inEditorMode() {
    return currentMode == kModeEditor;
}

void makeMeasureCurrent(int32_t index) {
    gotoMeasure(index);
}

int16_t chordNoteLength() {
    return globalConfig.chordNoteLength;
}
int16_t chordArpeggioStep() {
    return globalConfig.chordArpeggio;
}

}  // namespace

void openSound() {
    setSoundDefaults(soundDriver, StopPromptHooks{statusNotice, drawStatusLine});
    waitHooks = WaitHooks{startMidiInput, pollMidiInput, stopMidiInput};
    soundDriver.reportError = printDeviceMessage;

    // The MPU-401 answers at the port and IRQ the command line names.
    platform::setMpu401Resources(mpuPort != 0 ? static_cast<uint16_t>(mpuPort) : 0x330,
                                 mpuIrq != 0 ? mpuIrq : 2);
    soundDeviceCode =
        openSoundDevice(soundDriver, soundDeviceCode, static_cast<uint16_t>(mpuPort), mpuIrq);
    soundDriver.reportError = programHooks.showMessage;

    platform::dosWriteConsole(soundDeviceName(soundDeviceCode));
    platform::dosWriteConsole(" found...\n");
    platform::delayMs(1000);
    initAllChannels(soundDriver);
    initChannelVolumes(soundDriver);
}

void closeSound() {
    closeSoundDevice(soundDeviceCode);
    waitHooks = WaitHooks{};
}

void linkPlayback() {
    playbackHooks.drawKeyMarker = drawPlaybackMark;
    playbackHooks.eraseKeyMarker = erasePlaybackMark;
    playbackHooks.redrawKeyboard = redrawKeyboardPicture;
    playbackHooks.measureBar = measureScrollBar;
    playbackHooks.playerMode = inPlayerMode;
    playbackHooks.editorMode = inEditorMode;
    playbackHooks.setCurrentMeasure = makeMeasureCurrent;
    playbackHooks.chordLength = chordNoteLength;
    playbackHooks.arpeggioStep = chordArpeggioStep;
}

void unlinkPlayback() {
    playbackHooks = PlaybackHooks{};
}
