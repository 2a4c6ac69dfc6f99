/*
 * Turns a song's measures, or a single column, into a timed event list. buildPlayEvents starts at
 * the measure cursor and runs buildOnce, repeating it when an allocation failed and memory could
 * be given back. A pass goes through the measures in order, with Builder::walkClef advancing one
 * clock per clef, and sets both clocks to the later one after each measure. Event times are in
 * quarter notes while valueOf gives whole notes, hence the factors of 4. Deltas are computed last,
 * from the complete list.
 */
#include "sound/play_builder.h"

#include <cmath>
#include <cstdint>

#include "core/hooks.h"
#include "platform/midi_status.h"
#include "song/timeline.h"

namespace {

constexpr float kLeadIn = 0.125f;  // quarter notes before the first note
constexpr uint8_t kVelocity = 100;

const Column* columnAt(const FarListNode* node) {
    return static_cast<const Column*>(node->item);
}
const Measure* measureAt(const FarListNode* node) {
    return static_cast<const Measure*>(node->item);
}

double valueOf(int duration) {
    return durationLength(duration).toDouble();  // in whole notes
}

int channelOf(const SongSettings& settings, int clef) {
    return clef == kTreble ? settings.trebleChannel : settings.bassChannel;
}

// Channels count from 1, so channel 1 gives 0x90 and channel 10 gives 0x99. Channel 0 means the
// clef is off; callers test for it first, as it would give a status below the note-on range.
uint8_t noteStatus(int channel) {
    return static_cast<uint8_t>(kNoteOn + channel - 1);
}

// Whether the column opens a triplet group: it and the next two columns with notes in the
// clef carry the clef's triplet flag, and the highest note of each has the first column's
// shortest duration.
bool opensTripletGroup(const FarListNode* node, int32_t remaining, int clef) {
    const Column* first = columnAt(node);
    if (!first->triplet(clef)) return false;
    int shortest = first->shortestDuration(clef);
    if (first->notes[clef].firstItem()->duration != shortest) return false;
    int found = 0;
    // remaining counts the columns from the opening one to the end of the measure, so a group
    // cannot reach into the next measure. Columns without notes in the clef are passed over and do
    // not count towards the three.
    for (node = node->next, --remaining; remaining > 0 && found < 2;
         node = node->next, --remaining) {
        const Column* column = columnAt(node);
        if (!column->hasNotes(clef)) continue;
        if (!column->triplet(clef) || column->notes[clef].firstItem()->duration != shortest)
            return false;
        ++found;
    }
    return found == 2;
}

// Whether the column lies in a triplet group of the clef.
bool inTripletGroup(const Measure& measure, const FarListNode* target, int clef) {
    // The triplet flag alone does not decide: groups are counted off from the start of the
    // measure. Of four flagged columns with equal durations the first three form a group, and the
    // fourth is outside because two more do not follow it. A target without notes in the clef
    // gives false.
    int groupLeft = 0;
    const FarListNode* node = measure.columns.first;
    for (int32_t i = 0; i < measure.columns.count; ++i, node = node->next) {
        if (!columnAt(node)->hasNotes(clef)) continue;
        if (groupLeft == 0 && opensTripletGroup(node, measure.columns.count - i, clef))
            groupLeft = 3;
        if (node == target) return groupLeft > 0;
        if (groupLeft > 0) --groupLeft;
    }
    return false;
}

const Note* noteWithPitch(const Column& column, int clef, int pitch) {
    const Note* found = nullptr;
    column.notes[clef].forEach([&](const Note* note) {
        // The walk goes on after a match; the null test keeps the first note if the pitch occurs
        // twice.
        if (found == nullptr && note->pitch == pitch) found = note;
    });
    return found;
}

// A note's own length in whole notes: two thirds of its value in a triplet group when it has
// its column's shortest duration.
double ownLength(const Note& note, const Column& column, bool inGroup, int clef) {
    double value = valueOf(note.duration);
    // An eighth in a group lasts 1/8 * 2/3 = 1/12, so three of them fill a quarter note. A longer
    // note in the same column keeps its full value.
    if (inGroup && note.duration == column.shortestDuration(clef)) value *= 2.0 / 3.0;
    return value;
}

// Length in whole notes of a tied note and the chain of notes it is tied to, found in the
// following columns of this and later measures.
double tiedLength(const Song& song, const FarListNode* measureNode, const FarListNode* columnNode,
                  int clef, const Note& note, bool inGroup) {
    double length = ownLength(note, *columnAt(columnNode), inGroup, clef);
    const Note* current = &note;
    // The list is circular, so the last measure is the one before the first. Without this stop the
    // search for a continuation would start over at the beginning of the song.
    const FarListNode* lastMeasure = song.measures.first->prev;
    while (current->tie()) {
        const Note* next = nullptr;
        // The next column: the rest of this measure, then the following measures.
        for (;;) {
            const Measure* measure = measureAt(measureNode);
            if (columnNode != measure->columns.first->prev) {
                columnNode = columnNode->next;
            } else {
                do {
                    // A tie that finds no continuation ends here with the length gathered so far.
                    if (measureNode == lastMeasure) return length;
                    measureNode = measureNode->next;
                } while (measureAt(measureNode)->columns.count == 0);
                columnNode = measureAt(measureNode)->columns.first;
            }
            next = noteWithPitch(*columnAt(columnNode), clef, current->pitch);
            if (next != nullptr) break;
        }
        // The group is looked up anew, since the continuing note may lie in a triplet when the
        // first did not, or the reverse. A half note tied to a plain quarter adds up to 1/2 + 1/4
        // = 3/4.
        length += ownLength(*next, *columnAt(columnNode),
                            inTripletGroup(*measureAt(measureNode), columnNode, clef), clef);
        current = next;
    }
    return length;
}

// Cuts a time down to whole steps of 1/10000 quarter note for comparison: 1.33333 becomes 13333.
int64_t scaled(double time) {
    return static_cast<int64_t>(time * 10000.0);
}

// State of one pass. The tie table lives as long as the pass, so a note tied over a bar line is
// still known in the next measure and is not struck again.
struct Builder {
    const Song& song;
    EventList& events;
    bool clampToMeasure;
    // Per clef and key: the time until which a tied note sounds, 0 when none.
    double ties[kClefCount][128] = {};

    // The callers ignore the result; buildOnce judges the whole pass by farAllocFailed.
    bool add(double time, uint8_t status, uint8_t data1, uint8_t data2, Placement placement) {
        return insertEvent(events, static_cast<float>(time), status, data1, data2, placement) != 0;
    }

    // Adds one measure of one clef and moves t to where the clef's music ends. With the channel
    // off t stays put, and buildOnce then goes on from the other clef's clock.
    void walkClef(const FarListNode* measureNode, int clef, double& t) {
        int channel = channelOf(song.settings, clef);
        if (channel == 0) return;
        const Measure& measure = *measureAt(measureNode);
        // In quarter notes: 6/8 gives 6 * 4 / 8 = 3.
        double length = measure.timeNumerator * 4.0 / measure.timeDenominator;
        if (clefEmpty(measure, clef) || isFullMeasureRest(measure, clef)) {
            t += length;
            return;
        }
        double measureEnd = t + length;
        int groupLeft = 0;
        double groupEnd = 0;
        const FarListNode* node = measure.columns.first;
        for (int32_t i = 0; i < measure.columns.count; ++i, node = node->next) {
            const Column& column = *columnAt(node);
            if (!column.hasNotes(clef)) continue;
            int shortest = column.shortestDuration(clef);
            if (groupLeft == 0 && opensTripletGroup(node, measure.columns.count - i, clef)) {
                groupLeft = 3;
                // Three notes in the time of two: for eighths the group ends at t + 2 * 1/8 * 4,
                // one quarter note later.
                groupEnd = t + 2 * valueOf(shortest) * 4;
            }
            bool inGroup = groupLeft > 0;
            column.notes[clef].forEach([&](const Note* note) {
                if (note->isRest()) return;
                // The pitch is used as an index here and must lie in 0..127.
                double& tie = ties[clef][note->pitch];
                // A chain struck at 0 and lasting 3 quarters swallows the same key at 2, as 20000
                // < 30000, while at 3 the key is struck again.
                if (tie != 0 && scaled(t) < scaled(tie)) return;  // continues a tie
                tie = 0;
                double sounding;
                if (note->tie()) {
                    sounding = 4 * tiedLength(song, measureNode, node, clef, *note, inGroup);
                    // The whole chain's length is already in the first note's release, so the
                    // table only has to silence the later notes of the chain.
                    tie = t + sounding;
                } else if (inGroup && note->duration == shortest) {
                    // The plain 4 quarters per whole note times two thirds: an eighth sounds for
                    // 1/3 quarter note.
                    sounding = valueOf(note->duration) * 8 / 3;
                } else {
                    sounding = valueOf(note->duration) * 4;
                }
                uint8_t status = noteStatus(channel);
                add(t, status, note->pitch, kVelocity, Placement::Late);
                // A note-on with velocity 0 ends the note. It asks for Early placement and the
                // strike for Late, so that a key ending just where it is struck again is released
                // first.
                add(t + sounding, status, note->pitch, 0, Placement::Early);
            });
            if (inGroup) {
                // The group's last column ends exactly at the group's end.
                t = --groupLeft == 0 ? groupEnd : t + valueOf(shortest) * 8 / 3;
            } else {
                t += valueOf(shortest) * 4;
            }
            // Cuts an overfull measure at its nominal length: with five quarter-note columns in
            // 4/4, t reaches 4 after the fourth and the fifth is left out.
            if (clampToMeasure && t >= measureEnd) {
                t = measureEnd;
                break;
            }
        }
    }
};

// Whether the latest earlier column of the clef that holds the key, searched back into earlier
// measures, ties that note on.
bool continuesTie(const Song& song, const FarListNode* measureNode, const FarListNode* columnNode,
                  int clef, int pitch) {
    for (;;) {
        if (columnNode != measureAt(measureNode)->columns.first) {
            columnNode = columnNode->prev;
        } else {
            do {
                // Checked before stepping back, because the node before the first measure is the
                // last one of the song.
                if (measureNode == song.measures.first) return false;
                measureNode = measureNode->prev;
            } while (measureAt(measureNode)->columns.count == 0);
            columnNode = measureAt(measureNode)->columns.first->prev;
        }
        const Note* earlier = noteWithPitch(*columnAt(columnNode), clef, pitch);
        if (earlier != nullptr) return earlier->tie();
    }
}

bool measureHasNotes(const Measure& measure) {
    return !clefEmpty(measure, kTreble) || !clefEmpty(measure, kBass);
}

// One pass of the build; false when an allocation failed.
bool buildOnce(Song& song, EventList& events, AttributeList* attributes, int lastIndex,
               bool clampToMeasure, bool withSignatures, bool withMeasureMarks,
               FarListNode* startNode, int32_t startIndex) {
    // Emptied first, so that a repeated pass does not add to what a failed one left behind.
    freeEvents(events);
    if (attributes != nullptr) freeAttributes(*attributes);
    // A shortage raised before this build is kept for whoever raised it; this pass watches
    // only its own allocations.
    int16_t earlierShortage = farAllocFailed;
    farAllocFailed = 0;

    Builder builder{song, events, clampToMeasure};
    const Measure* start = measureAt(startNode);
    // Taken from the starting measure, so signature marks appear for later changes and not for the
    // signatures in force at the start.
    int previousKey = start->key;
    int previousNumerator = start->timeNumerator;
    int previousDenominator = start->timeDenominator;
    int8_t enteredKey = 0;
    uint8_t enteredNumerator = 0, enteredPower = 0;

    addChannelSetup(song.settings, events);

    double clocks[kClefCount];
    // The lead-in puts the first notes after the channel setup at time 0. It is dropped when
    // clamping or signatures are asked for, so that measures begin at exact multiples of their
    // length.
    clocks[kTreble] = clocks[kBass] = clampToMeasure || withSignatures ? 0.0 : kLeadIn;

    const FarListNode* node = startNode;
    for (int32_t index = startIndex; index <= lastIndex && index < song.measureCount();
         ++index, node = node->next) {
        const Measure& measure = *measureAt(node);
        if (withSignatures) {
            if (measure.key != previousKey) {
                builder.add(clocks[kTreble], KeySignatureMark,
                            static_cast<uint8_t>(keySharps(measure.key)), 0, Placement::Late);
                previousKey = measure.key;
            }
            if (measure.timeNumerator != previousNumerator ||
                measure.timeDenominator != previousDenominator) {
                builder.add(clocks[kTreble], TimeSignatureMark,
                            static_cast<uint8_t>(measure.timeNumerator),
                            denominatorPower(measure.timeDenominator), Placement::Late);
                previousNumerator = measure.timeNumerator;
                previousDenominator = measure.timeDenominator;
            }
        }
        if (attributes != nullptr) {
            auto number = static_cast<uint16_t>(index + 1);
            // The attribute list was emptied at the start of the pass, so the starting measure
            // gets tempo, key and time signature. Later measures get an entry only for a change.
            bool first = attributes->count == 0;
            if (first) setMeasureTempo(*attributes, number, song.settings.tempo);
            int8_t key = keySharps(measure.key);
            if (first || key != enteredKey) {
                setMeasureKey(*attributes, number, key);
                enteredKey = key;
            }
            auto numerator = static_cast<uint8_t>(measure.timeNumerator);
            uint8_t power = denominatorPower(measure.timeDenominator);
            if (first || numerator != enteredNumerator || power != enteredPower) {
                setMeasureTimeSignature(*attributes, number, numerator, power);
                enteredNumerator = numerator;
                enteredPower = power;
            }
        }
        builder.walkClef(node, kBass, clocks[kBass]);
        builder.walkClef(node, kTreble, clocks[kTreble]);
        // If the treble ends at 4 and the bass at 3, both continue at 4, which keeps the clefs
        // together at each bar line.
        double later = clocks[kTreble] > clocks[kBass] ? clocks[kTreble] : clocks[kBass];
        clocks[kTreble] = clocks[kBass] = later;
        bool lastOfSong = node == song.measures.first->prev;
        // A last measure without notes in either clef gets no end mark.
        if (withMeasureMarks && !(lastOfSong && !measureHasNotes(measure)))
            builder.add(later, MeasureEndMark, 0, 0, Placement::Early);
        if (lastOfSong) break;
    }
    computeDeltas(events);
    bool built = farAllocFailed == 0;
    farAllocFailed = static_cast<int16_t>(farAllocFailed | earlierShortage);
    return built;
}

}  // namespace

int addChannelSetup(const SongSettings& settings, EventList& events) {
    int ok = 1;
    for (int clef : {kTreble, kBass}) {
        int channel = channelOf(settings, clef);
        if (channel == 0) continue;
        int volume = clef == kTreble ? settings.trebleVolume : settings.bassVolume;
        // A failed insertion turns ok to 0 for good, yet the remaining events are still tried.
        ok &= insertEvent(events, 0.0f, static_cast<uint8_t>(kControlChange + channel - 1),
                          kControllerVolume, static_cast<uint8_t>(volume), Placement::Early);
    }
    for (int clef : {kTreble, kBass}) {
        int channel = channelOf(settings, clef);
        if (channel == 0) continue;
        int instrument = clef == kTreble ? settings.trebleInstrument : settings.bassInstrument;
        // Instruments count from 1 but program numbers from 0: instrument 1 is sent as program 0.
        ok &= insertEvent(events, 0.0f, static_cast<uint8_t>(kProgramChange + channel - 1),
                          static_cast<uint8_t>(instrument - 1), 0, Placement::Early);
    }
    return ok;
}

int buildPlayEvents(Song& song, EventList& events, AttributeList* attributes, int lastIndex,
                    bool clampToMeasure, bool withSignatures, bool withMeasureMarks) {
    // Having no channel or no cursor counts as success, and the lists keep their earlier contents
    // because no pass has emptied them.
    if (song.settings.trebleChannel == 0 && song.settings.bassChannel == 0) return 1;
    // Remembered for the whole call, so that each attempt starts at the same measure and the
    // cursor can be put back at the end.
    FarListNode* startNode = song.measures.cursor;
    if (startNode == nullptr) return 1;
    int32_t startIndex = song.measureIndex(measureAt(startNode));
    int result = 0;
    for (;;) {
        if (buildOnce(song, events, attributes, lastIndex, clampToMeasure, withSignatures,
                      withMeasureMarks, startNode, startIndex)) {
            result = 1;
            break;
        }
        // Keep what was built consistent but give memory back before trying once more.
        freeEvents(events);
        if (attributes != nullptr) freeAttributes(*attributes);
        // Another pass is worth trying only if the hook reports that it released something.
        // Otherwise the call returns 0 with the lists already freed.
        if (programHooks.releaseMemory == nullptr || programHooks.releaseMemory() == 0) break;
    }
    song.measures.cursor = startNode;
    return result;
}

int buildColumnEvents(const Song& song, const Column& column, const FarListNode* measureNode,
                      const FarListNode* columnNode, int chordLength, int arpeggio,
                      bool skipTieContinuations, EventList& events) {
    freeEvents(events);
    int ok = addChannelSetup(song.settings, events);
    // The clock is not reset between clefs, so with an arpeggio the treble notes follow the bass
    // notes.
    double t = 0;
    for (int clef : {kBass, kTreble}) {
        int channel = channelOf(song.settings, clef);
        if (channel == 0) continue;
        column.notes[clef].forEach([&](const Note* note) {
            if (note->isRest()) return;
            // The search back needs both nodes; if either is null, each note is struck. A skipped
            // continuation takes no arpeggio step.
            if (skipTieContinuations && measureNode != nullptr && columnNode != nullptr &&
                continuesTie(song, measureNode, columnNode, clef, note->pitch))
                return;
            uint8_t status = noteStatus(channel);
            ok &= insertEvent(events, static_cast<float>(t), status, note->pitch, kVelocity,
                              Placement::Late);
            // Length and arpeggio are in 1/120 quarter notes: with 60 and 12 the notes start at 0,
            // 0.1, 0.2 and each ends 0.5 after its own start.
            ok &= insertEvent(events, static_cast<float>(t + chordLength / 120.0), status,
                              note->pitch, 0, Placement::Early);
            t += arpeggio / 120.0;
        });
    }
    computeDeltas(events);
    return ok;
}
