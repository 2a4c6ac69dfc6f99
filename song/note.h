// One note or rest of one clef in one column.
#pragma once

#include <cstdint>

#include "song/codes.h"

struct Note {
    uint8_t pitch = kRestPitch;       // MIDI note number, 128 = rest
    int16_t duration = kQuarterNote;  // duration type 0..10
    int16_t step = kNoStep;           // letter 0..6, 7 = none
    int16_t accidental = kNoAccidental;
    int8_t octave = 0;        // signed octave number, 0 for a rest
    uint8_t staffLine = 6;    // derived: vertical position 0..25 in 8-pixel rows
    uint8_t ledgerExtra = 0;  // derived: how far the note lies beyond row 0 or 25
    uint8_t flags = 0;

    static constexpr uint8_t kFingerBits = 0x1F;
    static constexpr uint8_t kTie = 0x20;
    static constexpr uint8_t kOnLine = 0x40;          // derived
    static constexpr uint8_t kShowAccidental = 0x80;  // derived

    bool isRest() const { return pitch == kRestPitch; }

    // Finger 1..5, 0 for none (the lowest set bit wins).
    int finger() const {
        for (int f = 0; f < 5; ++f)
            if (flags & (1 << f)) return f + 1;
        return 0;
    }
    void setFinger(int finger) {
        flags &= static_cast<uint8_t>(~kFingerBits);
        if (finger >= 1 && finger <= 5) flags |= static_cast<uint8_t>(1 << (finger - 1));
    }
    bool tie() const { return flags & kTie; }
    void setTie(bool on) { setFlag(kTie, on); }
    bool onLine() const { return flags & kOnLine; }
    bool showAccidental() const { return flags & kShowAccidental; }
    void setShowAccidental(bool on) { setFlag(kShowAccidental, on); }

    void setFlag(uint8_t bit, bool on) {
        if (on)
            flags |= bit;
        else
            flags &= static_cast<uint8_t>(~bit);
    }
};
