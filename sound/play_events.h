// Timed note events and per-measure attributes: what the event builder produces, the MIDI
// image is written from and the MIDI reader, import and export share.
#pragma once

#include <cstdint>

#include "core/far_list.h"

// One entry of an event list; times in quarter notes, deltas in 1/120 quarter note.
struct PlayEvent {
    float time = 0.0f;
    uint32_t delta = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// Marks in an event list that are never sent to a device.
constexpr uint8_t MeasureEndMark = 0xF9;
constexpr uint8_t KeySignatureMark = 0xFA;   // data1: signed sharps (+) or flats (-)
constexpr uint8_t TimeSignatureMark = 0xFB;  // data1: numerator, data2: log2 of denominator

// Kept in ascending time; the cursor is where the last insertion went.
using EventList = FarListOf<PlayEvent>;

enum class Placement {
    Early,  // before every event at the same time or later
    Late,   // behind every event at the same time or earlier
};

// Inserts a copy of the event, searching from the cursor; the cursor is left on it. 1 on
// success, 0 when memory ran out (farAllocFailed raised, list unchanged).
int insertEvent(EventList& list, const PlayEvent& event, Placement placement);
int insertEvent(EventList& list, float time, uint8_t status, uint8_t data1, uint8_t data2,
                Placement placement);
// Frees every event and empties the list.
void freeEvents(EventList& list);
// Ticks since the previous event: (time difference) x 120 + 0.5, truncated; the first gets 0.
void computeDeltas(EventList& list);

// Tempo, key and time signature of one measure; flags tell which fields hold a value.
struct MeasureAttributes {
    static constexpr uint8_t kTempo = 1;
    static constexpr uint8_t kKey = 2;
    static constexpr uint8_t kTimeSignature = 4;

    uint16_t measureNumber = 0;  // from 1
    int8_t key = 0;
    uint16_t tempo = 0;  // quarter notes per minute
    uint8_t numerator = 4;
    uint8_t denominatorPower = 2;
    uint8_t flags = 0;
};

// Ordered by measure number, at most one entry per measure.
using AttributeList = FarListOf<MeasureAttributes>;

// Each sets the field and its flag in the measure's entry, creating the entry in order. 0 when
// memory ran out. A tempo of 0 is ignored.
int setMeasureTempo(AttributeList& list, uint16_t measure, uint16_t tempo);
int setMeasureKey(AttributeList& list, uint16_t measure, int8_t key);
int setMeasureTimeSignature(AttributeList& list, uint16_t measure, uint8_t numerator,
                            uint8_t denominatorPower);
// Mask bits of the entry with exactly that number (0: none); the cursor is left on it.
uint8_t findAttributes(AttributeList& list, uint16_t measure, uint8_t mask);
// The latest entry at or before the measure sharing a bit with the mask; cursor left on it.
bool findAttributesInForce(AttributeList& list, uint16_t measure, uint8_t mask);
// The first entry sharing a bit with the mask; cursor left on it.
bool findFirstAttributes(AttributeList& list, uint8_t mask);
void freeAttributes(AttributeList& list);

// A key code of the model (0..15) as a signed sharps/flats count.
int8_t keySharps(int keyCode);
// Base-2 logarithm of a time signature denominator (1, 2, 4 ... 64).
uint8_t denominatorPower(int denominator);
