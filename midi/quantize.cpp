/*
 * Turns a clef's played events into notes a score can write, in two passes over the same list. The
 * first goes forward: it sums the deltas, snaps starts and lengths, keeps each length in its
 * note-on and moves back events whose rounded time falls too early. The second goes backward,
 * since it needs the next measure mark and the following note start, and cuts notes into tied
 * pieces. It relies on the times and lengths left by the first, so their order is fixed.
 */
#include "midi/quantize.h"

#include <algorithm>
#include <cmath>

bool (*notationInterrupted)() = nullptr;

namespace {

// The index is the duration type, so 120 is type 5. largestNotatable relies on the rising order,
// durationTypeOf on there being ten entries.
constexpr int kNotatable[] = {15, 30, 45, 60, 90, 120, 180, 240, 360, 480};

PlayEvent* eventOf(const FarListNode* node) {
    return static_cast<PlayEvent*>(node->item);
}

bool interrupted(bool interruptible) {
    return interruptible && notationInterrupted != nullptr && notationInterrupted();
}

bool isNotatable(uint64_t ticks) {
    for (int length : kNotatable)
        if (static_cast<uint64_t>(length) == ticks) return true;
    return false;
}

bool isNoteOn(const PlayEvent& event) {
    // A note-on with velocity 0 is a note-off in MIDI, so it must not start a note.
    return (event.status & 0xF0) == 0x90 && event.data2 > 0;
}
bool isNoteOff(const PlayEvent& event) {
    return (event.status & 0xF0) == 0x80 || ((event.status & 0xF0) == 0x90 && event.data2 == 0);
}

// Moves a node of the list to just after another (to the front when after is null).
void moveNode(FarList& list, FarListNode* node, FarListNode* after) {
    if (node == after) return;
    FarListNode* next = node->next;
    // The list is a ring in which first->prev is the last node. If the node taken out was the
    // first, first must step on before the new place is worked out.
    if (list.first == node) list.first = next;
    node->prev->next = next;
    next->prev = node->prev;
    FarListNode* before;
    if (after == nullptr) {
        // Front and end are the same gap in the ring, between last and first; only moving first
        // makes the node the front one.
        before = list.first;
        list.first = node;
    } else {
        before = after->next;
    }
    node->prev = before->prev;
    node->next = before;
    before->prev->next = node;
    before->prev = node;
}

// Moves the node back among the nodes from the list's first to last (all timed already):
// early placement goes before every event at its time or later, late placement behind every
// event at its time or earlier.
void placeAmongTimed(FarList& list, FarListNode* node, FarListNode* last, Placement placement) {
    float t = eventOf(node)->time;
    FarListNode* after = last;
    for (;;) {
        if (after == nullptr) break;
        float here = eventOf(after)->time;
        // Equal times make the difference. A note played at tick 470 on a 30-tick grid snaps to
        // 480, and the early mark at time 4 then goes ahead of it, so the note falls in the next
        // measure.
        bool goesBefore = placement == Placement::Early ? here >= t : here > t;
        if (!goesBefore) break;
        after = after == list.first ? nullptr : after->prev;
    }
    // Also covers the list's first node, where both are null.
    if (after == last) return;  // already in place
    moveNode(list, node, after);
}

float quarters(uint64_t ticks) {
    return static_cast<float>(static_cast<double>(ticks) / 120.0);
}

// A key that is sounding, or none when event is null. The length is measured from the played start
// but added to the snapped one, so rounding the start does not change it.
struct PendingNote {
    PlayEvent* event = nullptr;
    uint64_t start = 0;           // unquantised
    uint64_t quantisedStart = 0;  // ticks
};

}  // namespace

int gridTicks(int grid) {
    // The lower bound of 1 keeps a grid of 0 from dividing by zero.
    return grid == kLegatoGrid ? 15 : 480 / std::max(grid, 1);
}

uint64_t ticksOf(float time) {
    // Adding half a tick before truncating rounds to the nearest: 0.25 gives 30.5 and so 30.
    return static_cast<uint64_t>(std::max(0.0, static_cast<double>(time) * 120.0 + 0.5));
}

int gridChoice(int grid, int fallback) {
    for (int i = 0; i < 5; ++i)
        if (kGrids[i] == grid) return i;
    return fallback;
}

uint64_t snap(uint64_t ticks, uint64_t grid, bool halfUp) {
    if (grid == 0) return ticks;
    uint64_t whole = ticks / grid;
    // Doubling the rest avoids fractions, which matters for the odd grid of 15: 7 goes down (14)
    // and 8 up (16).
    uint64_t twiceRest = 2 * (ticks % grid);
    if (twiceRest > grid || (twiceRest == grid && halfUp)) ++whole;
    return whole * grid;
}

int largestNotatable(uint64_t ticks) {
    int best = 15;
    for (int length : kNotatable)
        if (static_cast<uint64_t>(length) <= ticks) best = length;
    return best;
}

int durationTypeOf(uint64_t ticks) {
    for (int type = 0; type < 10; ++type)
        if (static_cast<uint64_t>(kNotatable[type]) == ticks) return type;
    return 9;
}

int quantizeStarts(EventList& events, int numerator, int denominator, int noteOnGrid,
                   int durationGrid, bool interruptible) {
    uint64_t startGrid = static_cast<uint64_t>(gridTicks(noteOnGrid));
    uint64_t lengthGrid = static_cast<uint64_t>(gridTicks(durationGrid));
    PendingNote pending[128];
    uint64_t now = 0;
    float lastTime = 0.0f;
    // In quarter notes, so 6/8 gives 3.
    double measureLength = denominator > 0 ? numerator * 4.0 / denominator : 4.0;
    double nextMeasureEnd = measureLength;
    bool notesAfterMark = false;

    double lastMarkTime = 0.0;
    uint64_t latestEnd = 0;  // where the longest note so far ends
    // A note-off gives at least one grid unit; a note struck again is closed as it stands.
    auto closeNote = [&](PendingNote& note, uint64_t end, bool atLeastOneUnit) {
        uint64_t length = snap(end - note.start, lengthGrid, true);
        if (atLeastOneUnit) length = std::max(length, lengthGrid);
        // The sum of deltas has 64 bits but the field gets 32, so the length is capped.
        note.event->delta = static_cast<uint32_t>(std::min<uint64_t>(length, 0xFFFFFFFF));
        note.event = nullptr;
        latestEnd = std::max(latestEnd, note.quantisedStart + length);
        return note.quantisedStart + length;
    };

    FarListNode* node = events.first;
    for (int32_t remaining = events.count; remaining > 0; --remaining) {
        if (interrupted(interruptible)) return 1;
        // Fetched before the node may be relinked below. After the last node the ring would lead
        // back to the first.
        FarListNode* next = remaining > 1 ? node->next : nullptr;
        FarListNode* lastTimed = node == events.first ? nullptr : node->prev;
        PlayEvent& event = *eventOf(node);
        now += event.delta;
        // From here on delta is no distance: it stays 0 except in note-ons, where closeNote puts
        // the length.
        event.delta = 0;
        bool noteEvent = false;
        if ((event.status & 0xF0) == 0x80 || (event.status & 0xF0) == 0x90) {
            // pending has 128 entries, so a larger key can't serve as its index and becomes 0.
            if (event.data1 & 0x80) event.data1 = 0;
        }
        if (isNoteOn(event)) {
            PendingNote& note = pending[event.data1];
            // Struck again while sounding: the old note ends now, possibly with length 0, which
            // quantizeLengths skips.
            if (note.event != nullptr) closeNote(note, now, false);
            note.event = &event;
            note.start = now;
            note.quantisedStart = snap(now, startGrid, false);
            event.time = quarters(note.quantisedStart);
            noteEvent = true;
            notesAfterMark = true;
        } else if (isNoteOff(event) && pending[event.data1].event != nullptr) {
            event.time = quarters(closeNote(pending[event.data1], now, true));
            noteEvent = true;
        } else if (event.status == MeasureEndMark) {
            // Counted from the measure lengths, not from the played time in now.
            event.time = static_cast<float>(nextMeasureEnd);
            lastMarkTime = nextMeasureEnd;
            nextMeasureEnd += measureLength;
            notesAfterMark = false;
            placeAmongTimed(events, node, lastTimed, Placement::Early);
        } else if (event.status == TimeSignatureMark) {
            event.time = lastTime;
            if (event.data1 > 0 && event.data1 < 100 && event.data2 <= 4) {
                double length = event.data1 * 4.0 / (1 << event.data2);
                // The current measure keeps its start and only its end moves: going from 4/4 to
                // 3/4 in the first measure turns 4 into 3.
                nextMeasureEnd += length - measureLength;
                measureLength = length;
            }
        } else {
            // Also reached by note-offs whose key isn't sounding.
            event.time = lastTime;
        }
        if (noteEvent) {
            if (event.time < lastTime)
                placeAmongTimed(events, node, lastTimed, Placement::Late);
            else
                lastTime = event.time;
        }
        node = next;
    }
    // Keys still held when the list ends are closed at its final tick.
    for (PendingNote& note : pending)
        if (note.event != nullptr) closeNote(note, now, true);
    // A last measure with notes starting or still sounding in it gets its end.
    if (notesAfterMark || static_cast<double>(latestEnd) > lastMarkTime * 120.0 + 0.5) {
        // A note from tick 360 lasting 240 ends at 600, past a mark at 480, so a mark is added
        // although nothing starts behind the old one.
        events.toLast();
        if (insertEvent(events, static_cast<float>(nextMeasureEnd), MeasureEndMark, 0, 0,
                        Placement::Late) == 0)
            return 2;
    }
    return 0;
}

int quantizeLengths(EventList& events, bool legato, bool interruptible) {
    double measureEnd = HUGE_VAL;  // time of the measure mark met last (walking backwards)
    bool markMet = false;          // the next group met is the last of its measure
    bool splittable = false;       // the current group's setting
    bool haveGroup = false;
    float groupTime = 0.0f;  // the current group's start
    bool haveFollowing = false;
    float followingTime = 0.0f;  // start of the group after the current one
    uint64_t gap = 0;

    FarListNode* node = events.count > 0 ? events.first->prev : nullptr;
    // The count is taken before any insertion, and new pieces start later than their note, so the
    // backward walk doesn't meet them.
    for (int32_t remaining = events.count; remaining > 0; --remaining) {
        if (interrupted(interruptible)) return 1;
        FarListNode* previous = node->prev;
        PlayEvent& event = *eventOf(node);
        if (event.status == MeasureEndMark) {
            measureEnd = event.time;
            markMet = true;
        } else if (isNoteOn(event) && event.delta > 0) {
            // Notes with the same time form one group, a chord, and share gap and splittable.
            if (!haveGroup || event.time != groupTime) {
                if (haveGroup) {
                    haveFollowing = true;
                    followingTime = groupTime;
                }
                haveGroup = true;
                groupTime = event.time;
                splittable = markMet;
                markMet = false;
                if (haveFollowing)
                    gap = ticksOf(followingTime) -
                          std::min(ticksOf(followingTime), ticksOf(groupTime));
            }
            uint64_t length = event.delta;
            if (legato && haveFollowing) {
                // A note shorter than the gap reaches to the next start. If both are under a
                // quarter, a longer note is shortened too: 90 over a gap of 60 becomes 60.
                if (length < gap || (length < 120 && gap < 120)) length = gap;
            }
            // Cutting at the measure end and into writable pieces.
            uint64_t start = ticksOf(event.time);
            uint64_t x =
                measureEnd == HUGE_VAL ? UINT64_MAX : ticksOf(static_cast<float>(measureEnd));
            bool pieceMade = false;
            events.cursor = node;
            if (start + length > x && x > start) {
                // With 360 + 240 and a measure end at 480, the part is 120 and 120 stays. In a
                // group that can't be split, the part is dropped.
                uint64_t part = start + length - x;
                length -= part;
                if (splittable) {
                    if (insertEvent(events, static_cast<float>(measureEnd), kPieceEnds, event.data1,
                                    0, Placement::Late) == 0)
                        return 2;
                    // insertEvent takes no length, so it is set through the cursor, which stands
                    // on the new event.
                    events.cursorItem()->delta = static_cast<uint32_t>(largestNotatable(part));
                    pieceMade = true;
                }
            }
            // Pieces come off the end, longest first: 420 gives 360 and leaves 60. The first one
            // ends the note unless a part already lies behind the measure end, in which case it is
            // tied to that.
            while (splittable && length >= 15 && !isNotatable(length)) {
                uint64_t piece = static_cast<uint64_t>(largestNotatable(length));
                events.cursor = node;
                if (insertEvent(events, quarters(start + length - piece),
                                pieceMade ? kPieceTied : kPieceEnds, event.data1, 0,
                                Placement::Late) == 0)
                    return 2;
                events.cursorItem()->delta = static_cast<uint32_t>(piece);
                pieceMade = true;
                length -= piece;
            }
            // What is left in front becomes the first piece. Without splitting, an unwritable
            // length just shrinks here, 150 to 120.
            event.status = pieceMade ? kPieceTied : kPieceEnds;
            event.delta = static_cast<uint32_t>(largestNotatable(length));
        }
        node = previous;
    }
    return 0;
}
