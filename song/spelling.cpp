/*
 * Decides how a pitch is written: letter, accidental, octave, place on the staff, and whether the
 * accidental is shown. spellInto chooses between the measure's key and the key of the chord around
 * the note, then lets placeNote find the row. prepareMeasure walks the columns in order with an
 * AccidentalState, which remembers the accidental last used at each natural pitch of each clef.
 * respellMeasure spells one clef's notes anew and does not decide which accidentals show.
 */
#include "song/spelling.h"

#include <cstdint>
#include <cstring>

#include "song/chords.h"

namespace {

// Letters in the order the key signature alters them.
constexpr int kSharpOrder[7] = {kStepF, kStepC, kStepG, kStepD, kStepA, kStepE, kStepB};
constexpr int kFlatOrder[7] = {kStepB, kStepE, kStepA, kStepD, kStepG, kStepC, kStepF};

// Accidental of the context key for a pitch class (the rules by key, sharp and flat side).
int accidentalInKey(int key, int pitchClass) {
    if (key == 7 && (pitchClass == 0 || pitchClass == 5)) return kSharp;   // B#, E#
    if (key == 6 && pitchClass == 5) return kSharp;                        // E#
    if (key == 15 && (pitchClass == 4 || pitchClass == 11)) return kFlat;  // Fb, Cb
    if (key == 14 && pitchClass == 11) return kFlat;                       // Cb
    if (!isBlackKey(pitchClass)) return kNoAccidental;
    return isSharpSide(key) ? kSharp : kFlat;
}

constexpr int pitchClassOf(int pitch) {
    // The second remainder brings negative values into 0..11: -1 % 12 is -1 in C++, and 11 comes
    // out.
    return ((pitch % 12) + 12) % 12;
}

// The accidental the signature gives a letter, worked out by its rule.
constexpr int signatureAccidental(int key, int step) {
    if (step < 0 || step > 6) return kNoAccidental;
    // Keys 1..7 count sharps and 9..15 count flats from 8: key 11 takes the first three flats, B,
    // E and A. Keys 0 and 8 match neither branch and alter nothing.
    if (key >= 1 && key <= 7) {
        for (int i = 0; i < key; ++i)
            if (kSharpOrder[i] == step) return kSharp;
    } else if (key >= 9 && key <= 15) {
        for (int i = 0; i < key - 8; ++i)
            if (kFlatOrder[i] == step) return kFlat;
    }
    return kNoAccidental;
}

// The signatures' rules in tables, so that spelling a note looks them up. Keys outside 0..15
// alter nothing, as key 0 does.
struct KeyTables {
    uint8_t accidental[kKeyCount][7] = {};  // by letter
    uint16_t scale[kKeyCount] = {};         // bit per pitch class of the key's major scale
    uint8_t start[kKeyCount][128] = {};     // by natural pitch: what a measure starts with
};

constexpr KeyTables makeKeyTables() {
    KeyTables t;
    for (int key = 0; key < kKeyCount; ++key) {
        for (int step = 0; step < 7; ++step) {
            int alteration = signatureAccidental(key, step);
            t.accidental[key][step] = static_cast<uint8_t>(alteration);
            // Can leave 0..11: C flat in keys 14 and 15 gives -1 and B sharp in key 7 gives 12.
            // pitchClassOf wraps them to 11 and 0.
            int scaleClass = semitoneOfStep(step) + (alteration == kSharp ? 1 : 0) -
                             (alteration == kFlat ? 1 : 0);
            t.scale[key] = static_cast<uint16_t>(t.scale[key] | 1u << pitchClassOf(scaleClass));
        }
        for (int natural = 0; natural < 128; ++natural)
            t.start[key][natural] =
                static_cast<uint8_t>(signatureAccidental(key, stepOfPitchClass(natural % 12)));
    }
    return t;
}

constexpr KeyTables kKeyTables = makeKeyTables();

constexpr int keyRow(int key) {
    return key >= 0 && key < kKeyCount ? key : 0;
}

}  // namespace

int keyAccidentalOf(int key, int step) {
    if (step < 0 || step > 6) return kNoAccidental;
    return kKeyTables.accidental[keyRow(key)][step];
}

bool inKey(int key, int pitch) {
    return (kKeyTables.scale[keyRow(key)] >> pitchClassOf(pitch)) & 1u;
}

bool agreesWithKey(int key, int step, int accidental) {
    // A letter the signature alters agrees only with that same accidental: in key 1 a plain F
    // disagrees. For the other letters, plain and natural count as the same.
    int given = keyAccidentalOf(key, step);
    if (given != kNoAccidental) return accidental == given;
    return accidental == kNoAccidental || accidental == kNatural;
}

Note spellNote(int clef, int pitch, int duration, int key, int chordContext) {
    Note note;
    note.flags = 0;
    spellInto(note, clef, pitch, duration, key, chordContext);
    return note;
}

// Written field by field into the note where it lives: a note put together on the stack and
// copied out costs more than the spelling itself.
void spellInto(Note& note, int clef, int pitch, int duration, int key, int chordContext) {
    note.pitch = static_cast<uint8_t>(pitch);
    note.duration = static_cast<int16_t>(duration);
    // Tests the int argument and not the narrowed byte: 300 would narrow to 44, an ordinary pitch.
    if (pitch >= kRestPitch) {
        note.pitch = kRestPitch;
        note.step = kNoStep;
        note.accidental = kNoAccidental;
        note.octave = 0;
        placeNote(note, clef);
        return;
    }
    int contextKey = key;
    // The chord's key applies only to pitches in its scale; a note foreign to it is spelled by the
    // measure's key.
    if (isChord(chordContext)) {
        int chordKeyCode = chordKey(chordContext, key);
        if (inKey(chordKeyCode, pitch)) contextKey = chordKeyCode;
    }
    int accidental = accidentalInKey(contextKey, pitchClassOf(pitch));
    // Takes the accidental back off to reach the written letter. In key 7, pitch 60 is spelled
    // sharp, so natural is 59 and the letter B; the octave comes from 59 as well.
    int natural = pitch + (accidental == kSharp ? -1 : 0) + (accidental == kFlat ? 1 : 0);
    if (natural < 0 || natural > 127) {  // B# below pitch 0 or Fb above 127: write it plainly
        natural = pitch;
        accidental = kNoAccidental;
    }
    int step = stepOfPitchClass(pitchClassOf(natural));
    note.step = static_cast<int16_t>(step);
    note.accidental = static_cast<int16_t>(accidental);
    note.octave = static_cast<int8_t>(octaveOfNatural(natural));
    placeNote(note, clef);
}

void placeNote(Note& note, int clef) {
    note.setFlag(Note::kOnLine, false);
    note.ledgerExtra = 0;
    if (note.isRest()) {
        note.staffLine = clef == kTreble ? 6 : 18;
        return;
    }
    // d counts letter steps from the reference row, 11 in the treble and 17 in the bass, and two
    // steps make one row. Smaller rows are higher. An even d lies on a line; an odd one is rounded
    // so that both branches choose the higher row. Octave 2, step 4 in the treble: d is 11,
    // becomes 12, and the row is 11 - 6 = 5.
    int o = note.octave;
    int s = note.step;
    int c;
    if (o <= 0) {
        int d = -7 * o - s;
        if (d % 2 != 0)
            d -= 1;
        else
            note.setFlag(Note::kOnLine, true);
        c = d / 2 + (clef == kTreble ? 11 : 17);
    } else {
        int d = 7 * o + s - 7;
        if (d % 2 != 0)
            d += 1;
        else
            note.setFlag(Note::kOnLine, true);
        c = (clef == kTreble ? 11 : 17) - d / 2;
    }
    int onLine = note.onLine() ? 1 : 0;
    int extra = 0;
    // Rows are held to 0..25, or from 1 up for a note on a line, and the excess goes to
    // ledgerExtra. On a line, row -2 becomes row 1 with 3 extra; row 27 becomes 25 with 2 extra.
    if (c < 0 || (c == 0 && onLine)) {
        extra = onLine - c;
        note.staffLine = static_cast<uint8_t>(onLine);
    } else if (c > 25) {
        extra = c - 25;
        note.staffLine = 25;
    } else {
        note.staffLine = static_cast<uint8_t>(c);
    }
    note.ledgerExtra = static_cast<uint8_t>(extra > 255 ? 255 : extra);
}

AccidentalState::AccidentalState(int key) {
    for (int clef = 0; clef < kClefCount; ++clef)
        std::memcpy(table[clef], kKeyTables.start[keyRow(key)], sizeof table[clef]);
}

int AccidentalState::inForce(int clef, int naturalPitch) const {
    if (clef < 0 || clef >= kClefCount || naturalPitch < 0 || naturalPitch >= 128)
        return kNoAccidental;
    return table[clef][naturalPitch];
}

// Compares with the signature first, then corrects the answer by what is in force in the measure.
// In key 1, where F starts out sharp, an F sharp shows nothing, a following F natural shows its
// sign, a second one does not, and the next F sharp shows its sharp again.
void AccidentalState::apply(Note& note, int clef, int key) {
    int natural = naturalPitchOf(note.step, note.octave);
    bool inTable = natural >= 0 && natural < 128 && note.step >= 0 && note.step < 7;
    int t = inTable ? table[clef][natural] : kNoAccidental;
    bool show;
    if (agreesWithKey(key, note.step, note.accidental)) {
        if (note.accidental == kNatural) note.accidental = kNoAccidental;
        show = false;
    } else {
        if (note.accidental == kNoAccidental) note.accidental = kNatural;
        show = true;
    }
    if ((t == kSharp || t == kFlat) && note.accidental == kNoAccidental) {
        note.accidental = kNatural;
        show = true;
    }
    if (t != kNoAccidental) {
        if (show && note.accidental == t) show = false;
        if (t == kNatural && !show && (note.accidental == kSharp || note.accidental == kFlat))
            show = true;
    }
    note.setShowAccidental(show);
    // Stored under the exact natural pitch, so the same letter in another octave or clef is not
    // affected.
    if (inTable) table[clef][natural] = static_cast<uint8_t>(note.accidental);
}

AccidentalState prepareMeasure(Measure& measure, const Column* upTo) {
    AccidentalState state(measure.key);
    FarListNode* node = measure.columns.first;
    for (int32_t i = 0; i < measure.columns.count; ++i, node = node->next) {
        auto* column = static_cast<Column*>(node->item);
        // Stops before upTo is touched, so the state returned is the one that column starts with.
        // With null the whole measure is prepared.
        if (column == upTo) break;
        recogniseChord(*column);
        nameChord(*column);
        for (int clef = 0; clef < kClefCount; ++clef) {
            column->notes[clef].forEach([&](Note* note) {
                if (!note->isRest()) state.apply(*note, clef, measure.key);
            });
        }
    }
    return state;
}

void respellMeasure(Measure& measure, int clef) {
    // Columns before the first chord borrow that chord. If column 3 holds it, the first walk
    // recognises 1 to 3 and stops; the second spells 1 and 2 in its context and recognises again
    // only from column 4.
    int lastChord = kNoChord;
    int32_t recognised = 0;  // columns whose chord the first walk has found already
    measure.columns.forEach([&](Column* column) {
        if (lastChord != kNoChord) return;
        recogniseChord(*column);
        ++recognised;
        if (isChord(column->chordCode)) lastChord = column->chordCode;
    });
    measure.columns.forEach([&](Column* column) {
        if (recognised > 0)
            --recognised;
        else
            recogniseChord(*column);
        int context = isChord(column->chordCode) ? column->chordCode : lastChord;
        column->notes[clef].forEach([&](Note* note) {
            if (note->isRest()) return;
            const auto kept = static_cast<uint8_t>(note->flags & (Note::kFingerBits | Note::kTie));
            spellInto(*note, clef, note->pitch, note->duration, measure.key, context);
            note->flags = kept;
        });
        if (isChord(column->chordCode)) lastChord = column->chordCode;
    });
    measure.dirty = 1;
}
