/*
 * Checks how a pitch becomes a written note, which accidentals a prepared measure prints and how
 * its chords are recognised and named. Tables of cases go straight to spellNote, inKey and
 * chordKey, while the fixture tests fill the song's current measure, run prepareMeasure or
 * respellMeasure, and read the results back from the measure's own columns. Several tests empty
 * and refill that one measure, so a reference taken for an earlier filling sees the later columns.
 */
#include "song/spelling.h"
#include "song/chords.h"
#include "song/test_support.h"

namespace spelling_test {

// The first three numbers go into spellNote and the next three are expected back. The octave
// belongs to the written letter and skips 0: C4 (60) is in octave 1 and B3 (59) in octave -1. So
// pitch 60 written as B# has octave -1, and pitch 71 written as Cb has octave 2.
struct Spelled {
    int key, pitch, chord;
    int step, accidental, octave;
    const char* intent;
};

TEST(SpellingTest, PitchesAreSpelledByKeyAndChord) {
    const Spelled cases[] = {
        {0, 61, kNoChord, kStepC, kSharp, 1, "C major: C#4"},
        {9, 61, kNoChord, kStepD, kFlat, 1, "F major: Db4"},
        {7, 60, kNoChord, kStepB, kSharp, -1, "C# major: B#3"},
        {7, 65, kNoChord, kStepE, kSharp, 1, "C# major: E#4"},
        {15, 64, kNoChord, kStepF, kFlat, 1, "Cb major: Fb4"},
        {15, 71, kNoChord, kStepC, kFlat, 2, "Cb major: Cb5"},
        {14, 71, kNoChord, kStepC, kFlat, 2, "Gb major: Cb5"},
        {14, 64, kNoChord, kStepE, kNoAccidental, 1, "Gb major: E natural"},
        {6, 65, kNoChord, kStepE, kSharp, 1, "F# major: E#4"},
        {0, 59, kNoChord, kStepB, kNoAccidental, -1, "B3 below middle C"},
        {0, 68, 4, kStepG, kSharp, 1, "C major, E major chord: G#"},
        {8, 68, 4, kStepG, kSharp, 1, "flat side, E major chord: G#"},
        {8, 68, kNoChord, kStepA, kFlat, 1, "flat side alone: Ab"},
        {0, 70, 5, kStepB, kFlat, 1, "F major chord in C: Bb"},
        {0, 61, 21, kStepC, kSharp, 1, "Am chord (C major scale lacks C#): by key"},
        {7, 0, kNoChord, kStepC, kNoAccidental, -5, "lowest C stays C: no B# below pitch 0"},
        {0, 108, kNoChord, kStepC, kNoAccidental, 5, "C8"},
    };
    // The pitch must survive the spelling whatever letter is chosen, so it is compared along with
    // the letter, accidental and octave.
    for (const Spelled& c : cases) {
        Note note = spellNote(kTreble, c.pitch, 5, c.key, c.chord);
        EXPECT_EQ(note.step, c.step) << c.intent;
        EXPECT_EQ(note.accidental, c.accidental) << c.intent;
        EXPECT_EQ(note.octave, c.octave) << c.intent;
        EXPECT_EQ(note.pitch, c.pitch) << c.intent;
        EXPECT_EQ(note.duration, 5) << c.intent;
    }
    // A rest has no letter and octave 0, even though a key and a chord are passed in; it still
    // gets a staff row, 18 in the bass.
    Note rest = spellNote(kBass, kRestPitch, 9, 3, 0);
    EXPECT_EQ(rest.step, kNoStep);
    EXPECT_EQ(rest.octave, 0);
    EXPECT_EQ(rest.staffLine, 18);
}

TEST(SpellingTest, NotesArePlacedOnTheGrandStaff) {
    // A row holds a line and the space under it, so E4 and D4 share row 10 and differ in onLine.
    // Rows stop at the edge and the excess goes to ledgerExtra: C8 would be at -3, so it is held
    // at row 1 with 4 extra, and A0 would be at 28, so it is held at row 25 with 3 extra.
    struct Place {
        int clef, pitch, staffLine;
        bool onLine;
        int ledgerExtra;
    };
    const Place cases[] = {
        {kTreble, 64, 10, true, 0},                             // E4 on the bottom line
        {kTreble, 62, 10, false, 0},                            // D4 below it
        {kTreble, 60, 11, true, 0},                             // middle C's ledger line
        {kBass, 60, 17, true, 0},    {kBass, 57, 18, true, 0},  // A3 on the bass's top line
        {kBass, 43, 22, true, 0},                               // G2 on its bottom line
        {kTreble, 108, 1, true, 4},                             // C8: position -3
        {kBass, 21, 25, false, 3},                              // A0 far below
        {kTreble, 77, 6, true, 0},                              // F5 on the top line
    };
    for (const Place& c : cases) {
        Note note = spellNote(c.clef, c.pitch, 5, 0, kNoChord);
        EXPECT_EQ(note.staffLine, c.staffLine) << c.pitch;
        EXPECT_EQ(note.onLine(), c.onLine) << c.pitch;
        EXPECT_EQ(note.ledgerExtra, c.ledgerExtra) << c.pitch;
    }
    // The on-line bit follows a changed letter.
    Note note = spellNote(kTreble, 64, 5, 0, kNoChord);
    // Only the letter changes here and the pitch stays 64, which shows that placeNote works from
    // step and octave. D4 keeps row 10 but is in the space below the line.
    note.step = kStepD;
    placeNote(note, kTreble);
    EXPECT_FALSE(note.onLine());
}

TEST(SpellingTest, KeyMembership) {
    EXPECT_TRUE(inKey(1, 66));   // F# in G
    EXPECT_FALSE(inKey(1, 65));  // F not in G
    EXPECT_TRUE(inKey(15, 64));  // Fb in Cb
    EXPECT_TRUE(inKey(7, 60));   // B# in C#
    EXPECT_TRUE(inKey(8, 60));
    EXPECT_TRUE(agreesWithKey(1, kStepF, kSharp));
    EXPECT_FALSE(agreesWithKey(1, kStepF, kNatural));
    // C is unaltered in G major, so a natural on it agrees with the signature just as no
    // accidental would. F is sharp there, so the natural in the case above contradicts the key.
    EXPECT_TRUE(agreesWithKey(1, kStepC, kNatural));
    EXPECT_TRUE(agreesWithKey(10, kStepE, kFlat));
    EXPECT_FALSE(agreesWithKey(10, kStepA, kFlat));
}

// Every signature: its number of sharps or flats, a major scale of seven pitch classes starting
// on its tonic, and the same in a fresh measure's accidentals; keys outside 0..15 as C.
TEST(SpellingTest, EverySignatureAltersItsLettersAndHoldsItsScale) {
    // Pitch class of the major tonic for each key number: 0 is C, 1 to 7 add sharps from G to C#,
    // 8 is C on the flat side, and 9 to 15 add flats from F to Cb.
    const int tonics[kKeyCount] = {0, 7, 2, 9, 4, 11, 6, 1, 0, 5, 10, 3, 8, 1, 6, 11};
    for (int key : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1, 16, 200}) {
        SCOPED_TRACE(key);
        // Out-of-range keys are expected to behave as row 0, so the expected values are looked up
        // by row while the functions still get the raw key.
        int row = key >= 0 && key < kKeyCount ? key : 0;
        int sharps = 0, flats = 0;
        for (int step = 0; step < 7; ++step) {
            int given = keyAccidentalOf(key, step);
            sharps += given == kSharp;
            flats += given == kFlat;
            // Accidentals in force are looked up by the natural pitch of the letter. Treble uses
            // the octave from middle C and bass the one two octaves below, to show that the
            // signature reaches both clefs and different octaves.
            int natural = 60 + semitoneOfStep(step);
            EXPECT_EQ(AccidentalState(key).inForce(kTreble, natural), given);
            EXPECT_EQ(AccidentalState(key).inForce(kBass, natural - 24), given);
        }
        // Keys 1 to 7 have as many sharps as their number. Key 8 has neither sharps nor flats, and
        // from 9 on the flats are the number less 8, so 15 gives 7.
        EXPECT_EQ(sharps, row >= 1 && row <= 7 ? row : 0);
        EXPECT_EQ(flats, row >= 9 ? row - 8 : 0);
        EXPECT_EQ(keyAccidentalOf(key, kNoStep), kNoAccidental);
        int tonic = tonics[row];
        for (int semitone = 0; semitone < 12; ++semitone) {
            bool major = semitone == 0 || semitone == 2 || semitone == 4 || semitone == 5 ||
                         semitone == 7 || semitone == 9 || semitone == 11;
            // Walking the twelve semitones up from the tonic tests the excluded pitches as well as
            // the seven in the scale.
            EXPECT_EQ(inKey(key, 48 + tonic + semitone), major) << semitone;
        }
    }
}

using PrepareTest = SongFixture;

// One column per pitch in the treble of a fresh measure in the key.
Measure& measureOf(Song& song, int key, std::initializer_list<int> pitches) {
    // The returned reference is the song's current measure itself, so a second call discards the
    // columns of the first.
    Measure& measure = *song.currentMeasure();
    measure.deleteAllColumns();
    measure.key = static_cast<int16_t>(key);
    for (int pitch : pitches) {
        Column column;
        column.addNote(kTreble, pitch, 5, kNoChord);
        // insertColumn works from the list's cursor, so moving it to the last column first keeps
        // the columns in the order of the pitches.
        measure.columns.toLast();
        measure.insertColumn(column);
    }
    return measure;
}

// What preparation left on one note: the accidental stored and whether it is printed. The two
// differ for a repeated F#, which stays kSharp but is not shown again.
struct Shown {
    int accidental;
    bool show;
};
// Prepares the whole measure, then takes the first treble note of each column. The note is read
// without a check, so each column needs at least one treble note.
std::vector<Shown> shownOf(Measure& measure) {
    prepareMeasure(measure);
    std::vector<Shown> shown;
    measure.columns.forEach([&](Column* column) {
        const Note* note = column->notes[kTreble].firstItem();
        shown.push_back({note->accidental, note->showAccidental()});
    });
    return shown;
}

TEST_F(PrepareTest, AccidentalsLastThroughTheMeasure) {
    // G major: F natural, F#, F#.
    Measure& g = measureOf(*song, 1, {65, 66, 66});
    std::vector<Shown> shown = shownOf(g);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].accidental, kNatural);
    EXPECT_TRUE(shown[0].show);
    EXPECT_EQ(shown[1].accidental, kSharp);
    EXPECT_TRUE(shown[1].show);
    EXPECT_FALSE(shown[2].show);

    // C major: C#, C (natural shown), C again (nothing), C an octave up (nothing: other octave).
    Measure& c = measureOf(*song, 0, {61, 60, 60, 72});
    shown = shownOf(c);
    EXPECT_TRUE(shown[0].show);
    EXPECT_EQ(shown[1].accidental, kNatural);
    EXPECT_TRUE(shown[1].show);
    EXPECT_EQ(shown[2].accidental, kNoAccidental);
    EXPECT_FALSE(shown[2].show);
    EXPECT_FALSE(shown[3].show);

    // A natural the key makes redundant is stored as none.
    Measure& plain = measureOf(*song, 0, {62});
    // The natural is set by hand because spelling D in C major gives no accidental. Preparation
    // has to replace it, not just hide it.
    plain.columns.firstItem()->notes[kTreble].firstItem()->accidental = kNatural;
    shown = shownOf(plain);
    EXPECT_EQ(shown[0].accidental, kNoAccidental);
    EXPECT_FALSE(shown[0].show);
}

TEST_F(PrepareTest, ChordsAreRecognisedAndNamed) {
    // Major codes are the root's pitch class and minor codes add 12, so Am is 9 + 12 = 21 and Dm7
    // is 2 + 12 = 14. Augmented and diminished chords on C keep code 0 and differ in kind.
    struct Chord {
        std::initializer_list<int> treble;
        int bass;  // -1 none
        int key;
        int code, kind;
        const char* label;
    };
    // Two treble notes stay kChordTooFew even with a bass note, and an empty treble gives
    // kNoChord. A bass note other than the root is named after a slash. It can also decide between
    // two readings of the same pitches: A, C, E and G are C6 alone but Am7 over an A.
    const Chord cases[] = {
        {{60, 64, 67}, 52, 0, 0, kTriad, "C/E"},
        {{60, 64, 67, 70}, -1, 0, 0, kSeventh, "C7"},
        {{69, 72, 76}, -1, 0, 21, kTriad, "Am"},
        {{60, 64, 68}, -1, 0, 0, kAugmented, "C+"},
        {{60, 63, 66, 69}, -1, 0, 0, kDiminished, "Cdim"},
        {{60, 62}, 40, 0, kChordTooFew, kTriad, ""},
        {{72}, -1, 0, kChordTooFew, kTriad, ""},
        {{}, 48, 0, kNoChord, kTriad, ""},
        {{60, 62, 65}, -1, 0, 14, kSeventh, "Dm7"},  // a seventh stands for the fifth
        {{67, 71, 74, 77}, 47, 0, 7, kSeventh, "G7/B"},
        {{66, 70, 73}, -1, 0, 6, kTriad, "F#"},
        {{66, 70, 73}, -1, 10, 6, kTriad, "Gb"},
        {{70, 74, 77, 79}, -1, 10, 19, kSeventh, "Gm7"},
        {{70, 74, 77, 79}, 46, 10, 10, kSixth, "Bb6"},  // the bass chooses the first root
        {{66, 69, 73}, -1, 0, 18, kTriad, "F#m"},
        {{60, 64, 67, 71}, -1, 0, 0, kMajorSeventh, "CM7"},
        {{57, 60, 64, 67}, -1, 0, 0, kSixth, "C6"},
        {{57, 60, 64, 67}, 45, 0, 21, kSeventh, "Am7"},
    };
    for (const Chord& c : cases) {
        Measure& measure = *song->currentMeasure();
        measure.deleteAllColumns();
        measure.key = static_cast<int16_t>(c.key);
        Column column;
        for (int pitch : c.treble) column.addNote(kTreble, pitch, 5, kNoChord);
        if (c.bass >= 0) column.addNote(kBass, c.bass, 5, kNoChord);
        measure.insertColumn(column);
        prepareMeasure(measure);
        // The outcome is read from the column in the measure, since preparation works on that one
        // and not on the local column.
        const Column& prepared = *measure.columns.firstItem();
        EXPECT_EQ(prepared.chordCode, c.code) << c.label;
        EXPECT_EQ(prepared.chordKind, c.kind) << c.label;
        EXPECT_STREQ(prepared.label.text(), c.label);
    }
}

TEST_F(PrepareTest, UserLabelsAreKeptAndPreparationStopsAtTheGivenColumn) {
    Measure& measure = measureOf(*song, 0, {60, 64});
    Column* first = measure.columns.firstItem();
    first->addNote(kTreble, 64, 5, kNoChord);
    first->addNote(kTreble, 67, 5, kNoChord);
    // A label set this way blocks the automatic name but not the recognition: the chord code still
    // becomes 0 for C major.
    first->setLabel("Intro");
    Column* second = measure.columns.lastItem();
    second->addNote(kTreble, 67, 5, kNoChord);
    second->addNote(kTreble, 60, 5, kNoChord);
    prepareMeasure(measure, second);
    EXPECT_EQ(first->chordCode, 0);
    EXPECT_STREQ(first->label.text(), "Intro");
    EXPECT_EQ(second->chordCode, kNoChord);  // not reached
    // Without the user's label the next preparation is free to write the chord name, so Intro
    // gives way to C.
    first->clearUserLabel();
    prepareMeasure(measure);
    EXPECT_STREQ(first->label.text(), "C");
    EXPECT_STREQ(second->label.text(), "C");
}

// The entry window keeps the accidentals in force before its column and tries notes on a copy.
TEST_F(PrepareTest, PreparingUpToAColumnGivesTheAccidentalsInForceThere) {
    Measure& measure = measureOf(*song, 0, {66, 65});  // F sharp, then F
    Column* second = measure.columns.lastItem();
    // The natural pitch 65 is the index for F4 whatever its accidental, so the F sharp entered as
    // 66 is found under it too.
    const int f = naturalPitchOf(kStepF, 1);
    const AccidentalState before = prepareMeasure(measure, second);
    EXPECT_EQ(before.inForce(kTreble, f), kSharp);
    EXPECT_EQ(before.inForce(kBass, f), kNoAccidental);
    EXPECT_EQ(before.inForce(kTreble, f + 12), kNoAccidental);  // another octave
    EXPECT_EQ(before.inForce(kTreble, 200), kNoAccidental);

    // The state is a plain value, so apply changes the copy alone. That is why before still
    // reports the sharp at the end.
    AccidentalState trying = before;
    Note natural = spellNote(kTreble, 65, kQuarterNote, 0, kNoChord);
    trying.apply(natural, kTreble, 0);
    EXPECT_EQ(natural.accidental, kNatural);
    EXPECT_TRUE(natural.showAccidental());
    EXPECT_EQ(trying.inForce(kTreble, f), kNatural);
    EXPECT_EQ(before.inForce(kTreble, f), kSharp);

    // Preparing to the end includes the second column, whose F natural cancels the sharp.
    EXPECT_EQ(prepareMeasure(measure).inForce(kTreble, f), kNatural);
    EXPECT_EQ(AccidentalState(1).inForce(kBass, f - 24), kSharp);  // G major: every F sharp
    EXPECT_EQ(AccidentalState().inForce(kTreble, f), kNoAccidental);
}

TEST_F(PrepareTest, BuildingAChordAddsItsSpelledNotes) {
    Column& column = *song->currentMeasure()->columns.firstItem();
    // Am7 gets its root in the bass, A3 (57), and the four chord notes from A4 up in the treble:
    // 69, 72, 76 and 79, listed highest first.
    buildChord(column, 21, kSeventh, 7);
    EXPECT_EQ(pitchesOf(column, kBass), std::vector<int>{57});
    EXPECT_EQ(pitchesOf(column, kTreble), (std::vector<int>{79, 76, 72, 69}));
    column.notes[kTreble].forEach([](const Note* note) { EXPECT_EQ(note->duration, 7); });

    // E major in a flat-side measure: G# and B, not Ab.
    Column e;
    song->currentMeasure()->key = 8;
    // This column is not in any measure's list, so its owner is set by hand to give buildChord the
    // flat-side key.
    e.measure = song->currentMeasure();
    buildChord(e, 4, kTriad, 5);
    // Notes run from the highest down, so index 1 of B, G# and E is the G#.
    const Note* gSharp = e.notes[kTreble].itemAt(1);
    EXPECT_EQ(gSharp->pitch, 68);
    EXPECT_EQ(gSharp->step, kStepG);
    EXPECT_EQ(gSharp->accidental, kSharp);
}

TEST_F(PrepareTest, RespellingUsesEachColumnsChordOrTheLastOne) {
    Measure& measure = *song->currentMeasure();
    measure.deleteAllColumns();
    measure.key = 8;
    song->currentKey = 8;  // columns without an owner spell in the current key
    Column lone;           // before any chord: spelled with the measure's first chord (E major)
    lone.addNote(kTreble, 68, 5, kNoChord);
    lone.notes[kTreble].firstItem()->setFinger(2);
    lone.notes[kTreble].firstItem()->setTie(true);
    Column chord;
    for (int pitch : {64, 68, 71}) chord.addNote(kTreble, pitch, 5, kNoChord);
    Column after;
    after.addNote(kTreble, 68, 5, kNoChord);
    for (Column* column : {&lone, &chord, &after}) {
        measure.columns.toLast();
        measure.insertColumn(*column);
    }
    // On the flat side pitch 68 alone is Ab, which proves that the G# found below comes from the
    // respelling.
    EXPECT_EQ(measure.columns.firstItem()->notes[kTreble].firstItem()->step, kStepA);
    respellMeasure(measure, kTreble);
    measure.columns.forEach([](Column* column) {
        // Picks pitch 68 in either shape of column: the sole note of a single one, or the middle
        // of the three in the chord.
        const Note* note = column->notes[kTreble].itemAt(column->notes[kTreble].count == 1 ? 0 : 1);
        EXPECT_EQ(note->step, kStepG);
        EXPECT_EQ(note->accidental, kSharp);
    });
    const Note* kept = measure.columns.firstItem()->notes[kTreble].firstItem();
    EXPECT_EQ(kept->finger(), 2);
    EXPECT_TRUE(kept->tie());
}

TEST(ChordTest, ChordKeysAndNamesFollowTheMeasureSide) {
    // A major chord takes the key of its root and a minor chord that of its relative major,
    // written on the measure's side. So C# major is key 7 on the sharp side and Db, key 13, on the
    // flat side; G# minor is 5 (B) or 15 (Cb). E minor gives G, key 1, even in a flat measure.
    EXPECT_EQ(chordKey(4, 0), 4);
    EXPECT_EQ(chordKey(21, 0), 0);
    EXPECT_EQ(chordKey(21, 9), 8);
    EXPECT_EQ(chordKey(1, 0), 7);
    EXPECT_EQ(chordKey(1, 12), 13);
    EXPECT_EQ(chordKey(20, 3), 5);
    EXPECT_EQ(chordKey(20, 11), 15);
    EXPECT_EQ(chordKey(16, 11), 1);
    EXPECT_EQ(chordKey(kNoChord, 0), -1);
    EXPECT_STREQ(chordRootName(22, 0), "A#m");
    EXPECT_STREQ(chordRootName(22, 8), "Bbm");
    EXPECT_STREQ(chordRootName(kChordTooFew, 0), "");
}

}  // namespace spelling_test
