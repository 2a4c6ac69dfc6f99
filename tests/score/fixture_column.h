// A column for fixture songs: treble pitches at one duration, bass pitches at another
// (kRestPitch enters a rest of that duration).
#pragma once

#include <initializer_list>

#include "song/column.h"

inline Column fixtureColumn(std::initializer_list<int> treble, int trebleDuration,
                            std::initializer_list<int> bass, int bassDuration) {
    Column c;
    for (int pitch : treble) {
        if (pitch == kRestPitch)
            c.addRest(kTreble, trebleDuration);
        else
            c.addNote(kTreble, pitch, trebleDuration, kNoChord);
    }
    for (int pitch : bass) {
        if (pitch == kRestPitch)
            c.addRest(kBass, bassDuration);
        else
            c.addNote(kBass, pitch, bassDuration, kNoChord);
    }
    return c;
}
