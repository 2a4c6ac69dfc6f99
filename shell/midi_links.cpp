#include "shell/midi_links.h"

#include <cstdint>

#include "midi/import_command.h"
#include "midi/notation.h"
#include "midi/quantize.h"
#include "shell/file_commands.h"
#include "shell/program_state.h"
#include "shell/status_line.h"
#include "sound/sound_driver.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "views/score_view.h"

namespace {

void showNotation(const char* clefText, const char* stepText, int measure) {
    statusProgress(clefText, stepText, measure);
}

// A key or a mouse button pressed while notating asks whether to go on. The keyboard and
// mouse are looked at every few events, not between every two of many thousand.
bool notationStopAsked() {
    static uint32_t calls = 0;
    if (calls++ % 16 != 0) return false;
    bool asked = pollKey().kind != 0;
    if (!asked && mousePresent()) {
        classifyMouse();
        asked = mouseEvent == kMouseLeftPress || mouseEvent == kMouseRightPress;
    }
    if (!asked) return false;
    flushKeys();
    return askOkCancel("Notation conversion has been interrupted. Continue?") == 1;
}

bool playsMidi() {
    const auto device = static_cast<SoundDeviceType>(soundDeviceCode);
    return device != SoundDeviceType::Undefined && device != SoundDeviceType::Quiet &&
           device != SoundDeviceType::PcSpeaker;
}

}  // namespace

void linkMidiImport() {
    midiHooks.statusNotice = statusNotice;
    midiHooks.restoreStatusLine = drawStatusLine;
    midiHooks.showSong = showNewSong;
    midiHooks.showMeasure = gotoMeasure;
    midiHooks.midiInterface = playsMidi;
    notationStatus = showNotation;
    notationInterrupted = notationStopAsked;
}

void unlinkMidiImport() {
    midiHooks = MidiHooks{};
    notationStatus = nullptr;
    notationInterrupted = nullptr;
}
