// The notes of both clefs that begin together at one place of a measure.
#pragma once

#include <cstdint>

#include "core/far_list.h"
#include "core/text_string.h"
#include "song/codes.h"
#include "song/note.h"

struct Measure;

struct Column {
    static constexpr uint8_t kTrebleTriplet = 0x01;
    static constexpr uint8_t kBassTriplet = 0x02;
    static constexpr uint8_t kTrebleBeamed = 0x04;  // set by the layout pass
    static constexpr uint8_t kBassBeamed = 0x08;
    static constexpr uint8_t kUserLabel = 0x10;

    Measure* measure = nullptr;  // the owner
    int16_t chordCode = kNoChord;
    int16_t chordKind = kTriad;
    FarTextString label;
    FarListOf<Note> notes[kClefCount];  // highest pitch (or the rest) first, each with a cursor
    int16_t xPos = 0;                   // derived by the layout pass
    uint8_t flags = 0;

    Column() = default;
    Column(const Column& other);  // deep: every note is copied
    Column(Column&& other);       // takes the notes; other keeps the rest and has none left
    Column& operator=(const Column& other);
    ~Column();

    // Spells the pitch with the owner's key and inserts it in order; it becomes the selected
    // note. 0 (nothing changes) when the clef already holds that pitch or memory ran out.
    int addNote(int clef, int pitch, int duration, int chordContext);
    // The same for a note already filled in (kept as it is).
    int addPreparedNote(int clef, const Note& note);
    // Replaces any rest of the clef by a rest of the given duration.
    int addRest(int clef, int duration);
    // Moves the source's notes of pitches this column lacks into it, in order, as addPreparedNote
    // would add them, but without allocating; the source keeps the others.
    void takeNotes(Column& source);

    Note* selectedNote(int clef) const { return notes[clef].cursorItem(); }
    void removeSelectedNote(int clef);
    // Moves the selection to the pitch; false when the clef does not hold it.
    bool findPitch(int clef, int pitch);
    bool hasPitch(int clef, int pitch) const;
    // A note of the clef drawn at the same place (row and on-line bit, no extra ledgers).
    bool hasNoteAtPlace(int clef, const Note& note) const;
    void emptyClef(int clef);
    void empty();

    bool hasNotes(int clef) const { return notes[clef].count > 0; }
    bool isEmpty() const { return !hasNotes(kTreble) && !hasNotes(kBass); }
    // Smallest duration type of the clef's notes, 10 when it holds none.
    int shortestDuration(int clef) const;
    int shortestDuration() const;

    void setLabel(const char* text);  // a user label
    void clearUserLabel() { flags &= static_cast<uint8_t>(~kUserLabel); }
    bool hasUserLabel() const { return flags & kUserLabel; }

    static uint8_t tripletBit(int clef) { return clef == kTreble ? kTrebleTriplet : kBassTriplet; }
    static uint8_t beamedBit(int clef) { return clef == kTreble ? kTrebleBeamed : kBassBeamed; }
    void setTriplet(int clef, bool on) { setFlag(tripletBit(clef), on); }
    bool triplet(int clef) const { return flags & tripletBit(clef); }
    void setBeamed(int clef, bool on) { setFlag(beamedBit(clef), on); }
    bool beamed(int clef) const { return flags & beamedBit(clef); }

    // Bytes in memory and in a song file.
    int32_t memorySize() const;
    int32_t fileSize() const;

  private:
    void setFlag(uint8_t bit, bool on) {
        if (on)
            flags |= bit;
        else
            flags &= static_cast<uint8_t>(~bit);
    }
    void markDirty();
    int insertInOrder(int clef, Note* note);
};

// Copies the text keeping at most the model's 79 characters.
void assignModelText(FarTextString& target, const char* text);
