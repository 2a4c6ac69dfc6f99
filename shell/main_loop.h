// The main loop: one input event per turn, offered to the controls of the current mode in a
// fixed order; what no control takes goes to the score.
#pragma once

#include <cstdint>

// What the sound layer may run around every wait; each entry may stay null.
struct WaitHooks {
    void (*beforeWait)() = nullptr;
    // Called on every pass of the wait; returns nonzero with a MIDI message in status/data.
    int (*poll)(uint8_t& status, uint8_t& data1, uint8_t& data2) = nullptr;
    void (*afterWait)() = nullptr;
};
extern WaitHooks waitHooks;

// What the note-entry window takes from the loop (Editor mode); each entry may stay null.
struct EntryLoopHooks {
    // An event no control took; true when the window or the score commands took it.
    bool (*scoreEvent)() = nullptr;
    // While waiting without an event: the pointer may have moved.
    void (*pointerMoved)() = nullptr;
    // While waiting: a MIDI message arrived from the input.
    void (*midiMessage)(uint8_t status, uint8_t data1, uint8_t data2) = nullptr;
};
extern EntryLoopHooks entryLoopHooks;

// Builds the control lists (end of start-up).
void buildControlLists();

// Waits for one event into inputEvent, running the modifier actions meanwhile.
void waitForEvent();

// One turn of the loop: the event in inputEvent is offered to the controls.
void offerEvent();

[[noreturn]] void runMainLoop();

// The event reached no control: cursor movement in the score.
void scoreInput();
