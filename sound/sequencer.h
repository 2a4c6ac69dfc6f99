// The sequencer: plays a Standard MIDI File image against the 120 Hz timer interrupt, sending
// each event through a SoundDriver and telling the screen through the driver's hooks which keys
// go down (noteHook), when a new measure begins (measureHook) and when it is idle (idleHook).
#pragma once

#include <atomic>
#include <cstdint>

#include "sound/midi_image.h"
#include "sound/play_events.h"
#include "sound/sound_driver.h"

// Timer channel 0 while playing: mode 3, divisor 9944, about 120 interrupts a second.
constexpr uint8_t kTimerControl = 0x36;
constexpr uint16_t kPlayTimerDivisor = 0x26D8;
constexpr uint32_t kMicrosPerInterrupt = 8334;

// Timing state shared with the timer interrupt. The handler writes the accumulator, the tick
// count and the raw count; the loop writes the microseconds per tick. All are atomic so that
// neither side sees half an update.
struct SequencerTiming {
    std::atomic<uint32_t> accumulator{0};
    std::atomic<uint32_t> microsPerTick{5000};
    std::atomic<uint32_t> tickCount{0};
    std::atomic<uint32_t> rawCount{0};
    // The tick the loop waits for, and the event time of the interrupt that reached it (taken
    // by the handler, so that a loop woken late still plays at that interrupt's time).
    std::atomic<uint32_t> waitedTick{0xFFFFFFFFu};
    std::atomic<uint32_t> reachedTick{0xFFFFFFFFu};
    std::atomic<uint64_t> reachedAt{0};
    // The raw count at which the next measure starts (written by the loop): the handler wakes
    // the loop there, and when the waited tick comes, and lets it sleep through the others.
    std::atomic<uint32_t> nextMeasureRaw{0};
    // Only the loop uses these.
    uint32_t baseRawCount = 0;
    uint32_t baseMeasure = 1;
    uint32_t rawPerMeasure = 288;
    uint32_t currentMeasure = 1;
    uint16_t tempo = 100;
    uint8_t numerator = 4;
    uint8_t denominator = 4;
    uint16_t division = kImageDivision;
};
extern SequencerTiming sequencerTiming;

// Plays the image; the measure tracking counts from firstMeasure with the attribute list's
// tempo and time signatures. Returns the stop result: 0 when the music ended, the stop test's
// value when the user stopped it, 1 for an unreadable image (reported through reportError).
int16_t playMidiImage(const SoundDriver& driver, const uint8_t* image, std::size_t size,
                      AttributeList* attributes, uint16_t firstMeasure);
// Writes the list as an image and plays it; 1 when memory is short (reported).
int16_t playEventList(const SoundDriver& driver, const EventList& events, AttributeList* attributes,
                      uint16_t firstMeasure);

// The timer interrupt handler installed while playing (every 1/120 s).
void sequencerTimerHandler();
// Raw timer interrupts in a measure of that signature at that tempo.
uint32_t rawInterruptsPerMeasure(uint8_t numerator, uint8_t denominator, uint16_t tempo);
