#include "tests/score/score_fixtures.h"

#include <initializer_list>

#include "song/song.h"
#include "tests/score/fixture_column.h"

namespace {

constexpr int k32nd = 0, k16th = 1, kDotted16th = 2, k8th = 3, kDotted8th = 4, kQuarter = 5,
              kDottedQuarter = 6, kHalf = 7, kDottedHalf = 8, kWhole = 9, kDottedWhole = 10;
constexpr int R = kRestPitch;

// Starts a measure: the song's first (made by New) or a new one after the current.
Measure& measure(Song& song, int key, int numerator, int denominator, int barType,
                 bool first = false) {
    song.currentKey = static_cast<int16_t>(key);
    song.currentTimeNumerator = static_cast<int16_t>(numerator);
    song.currentTimeDenominator = static_cast<int16_t>(denominator);
    if (!first) song.appendMeasureAfter();
    Measure& m = *song.currentMeasure();
    m.key = static_cast<int16_t>(key);
    m.timeNumerator = static_cast<int16_t>(numerator);
    m.timeDenominator = static_cast<int16_t>(denominator);
    m.barType = static_cast<int16_t>(barType);
    m.deleteAllColumns();
    return m;
}

// Appends a column: treble pitches at one duration, bass pitches at another (R is a rest).
Column& column(Measure& m, std::initializer_list<int> treble, int trebleDuration,
               std::initializer_list<int> bass = {}, int bassDuration = kQuarter,
               bool triplet = false) {
    Column c = fixtureColumn(treble, trebleDuration, bass, bassDuration);
    if (triplet) c.setTriplet(treble.size() > 0 ? kTreble : kBass, true);
    m.columns.toLast();
    m.insertColumn(c);
    return *m.columns.cursorItem();
}

void tie(Column& c, int clef, int pitch) {
    c.notes[clef].forEach([&](Note* note) {
        if (note->pitch == pitch) note->setTie(true);
    });
}

// Key and time changes, naturals, and every bar type.
void buildSignatures(Song& song) {
    Measure* m = &measure(song, 3, 4, 4, kBarSingle, true);
    column(*m, {73, 66}, kHalf, {45}, kHalf);
    column(*m, {R}, kHalf, {R}, kHalf);
    m = &measure(song, 1, 3, 4, kBarDouble);  // three sharps to one: naturals for C and G
    column(*m, {67, 71, 74}, kDottedHalf, {43}, kDottedHalf);
    m = &measure(song, 10, 6, 8, kBarFinal);  // sharps to flats
    column(*m, {70, 74}, kDottedQuarter, {46}, kDottedQuarter);
    column(*m, {63}, kDottedQuarter, {39}, kDottedQuarter);
    m = &measure(song, 13, 12, 8, kBarRepeatFrom);  // more flats; a two-digit numerator
    column(*m, {68, 61}, kDottedWhole, {49}, kDottedWhole);
    m = &measure(song, 0, 2, 2, kBarRepeatTo);  // flats to C
    column(*m, {72}, kWhole, {48}, kWhole);
    m = &measure(song, 7, 11, 16, kBarSingle);  // seven sharps, 11/16
    column(*m, {73}, kQuarter, {37}, kQuarter);
    column(*m, {75}, kDotted8th, {39}, kDotted8th);
    column(*m, {77}, kQuarter, {41}, kQuarter);
    m = &measure(song, 15, 4, 4, kBarOpen);  // seven flats, open end
    column(*m, {71}, kWhole, {R}, kWhole);
}

// Beams by the beat unit, second and third beams with stubs, lone flags and triplets.
void buildBeams(Song& song) {
    Measure* m = &measure(song, 0, 4, 4, kBarSingle, true);
    for (int p : {72, 74, 76, 77, 79, 77, 76, 74}) column(*m, {p}, k8th, {48}, k8th);
    m = &measure(song, 0, 3, 4, kBarSingle);
    for (int p : {72, 76, 79, 84, 79, 76}) column(*m, {p}, k8th);
    m = &measure(song, 0, 6, 8, kBarSingle);
    for (int p : {67, 69, 71, 72, 71, 69}) column(*m, {p}, k8th, {43}, k8th);
    m = &measure(song, 0, 4, 4, kBarSingle);  // dotted eighth and sixteenth: stubs
    column(*m, {72}, kDotted8th);
    column(*m, {74}, k16th);
    column(*m, {76}, k16th);
    column(*m, {77}, k16th);
    column(*m, {79}, k8th);
    column(*m, {81}, k32nd);
    column(*m, {83}, k32nd);
    column(*m, {84}, k16th);
    column(*m, {72}, kQuarter);
    column(*m, {74}, k8th);  // a lone eighth between quarters keeps its flag
    column(*m, {76}, kQuarter);
    m = &measure(song, 0, 4, 4, kBarSingle);  // triplets: beamed, partly beamed, with an arc
    for (int p : {72, 74, 76}) column(*m, {p}, k8th, {}, kQuarter, true);
    column(*m, {77}, k8th, {}, kQuarter, true);
    column(*m, {79}, k8th, {}, kQuarter, true);
    column(*m, {81}, kQuarter, {}, kQuarter, true);
    for (int p : {84, 83, 81}) column(*m, {p}, kQuarter, {}, kQuarter, true);
    m = &measure(song, 0, 4, 4, kBarSingle);  // triplets with rests: the mark over the notes
    for (int p : {72, R, 76}) column(*m, {p}, k8th, {}, kQuarter, true);
    for (int p : {R, 74, 77}) column(*m, {p}, k8th, {}, kQuarter, true);
    for (int p : {43, R, 47}) column(*m, {}, kQuarter, {p}, kQuarter, true);
    m = &measure(song, 0, 12, 8, kBarSingle);  // wide leaps cut a group
    for (int p : {60, 64, 67, 96, 91, 88, 62, 65, 69, 71, 74, 77}) column(*m, {p}, k8th);
    m = &measure(song, 0, 2, 16, kBarFinal);
    column(*m, {72}, k16th, {R}, k8th);
    column(*m, {79}, k16th);
}

// Chords with seconds, accidentals, dots, rests above notes, ledger lines, octave dashes, labels.
void buildChords(Song& song) {
    song.textMode = kTextChordLabels;
    Measure* m = &measure(song, 0, 4, 4, kBarSingle, true);
    column(*m, {60, 64, 67}, kQuarter, {48, 43}, kQuarter);          // C major
    column(*m, {60, 62, 64}, kQuarter, {47, 48}, kQuarter);          // a cluster: heads both sides
    column(*m, {61, 63, 66}, kDottedQuarter, {42}, kDottedQuarter);  // sharps, dots
    column(*m, {R, 77, 81}, k8th, {R, 41}, k8th);                    // rests above the notes
    m = &measure(song, 0, 4, 4, kBarSingle);
    column(*m, {R, 88}, kHalf, {R, 36}, kHalf);      // long rests moved up
    column(*m, {96, 93}, kQuarter, {28}, kQuarter);  // ledger lines above and below
    column(*m, {108}, kQuarter, {21}, kQuarter);     // octave dashes: C8 and A0
    m = &measure(song, 0, 4, 4, kBarSingle);
    column(*m, {72, 71, 69}, k8th, {R}, kWhole);  // seconds among eighths
    column(*m, {74, 72}, k8th);
    column(*m, {67, 65, 64}, kQuarter);
    column(*m, {79, 76, 72}, kHalf);
    column(*m, {R}, kWhole, {60}, kWhole);  // middle C in the bass
    m = &measure(song, 8, 4, 4, kBarFinal);
    column(*m, {62, 65, 69}, kQuarter);                // D minor
    column(*m, {63, 66, 70}, kQuarter);                // flats in C (flat side)
    column(*m, {67, 71, 74, 77}, kHalf, {43}, kHalf);  // G seventh
}

// Ties inside a measure, across bar lines and into a measure without that clef; lyrics.
void buildTiesAndLyrics(Song& song) {
    song.textMode = kTextLyrics;
    Measure* m = &measure(song, 9, 3, 4, kBarRepeatFrom, true);  // repeat dots in measure 1
    m->setLyric("Tied");
    Column* a = &column(*m, {72, 65}, kQuarter, {41}, kQuarter);
    tie(*a, kTreble, 72);
    column(*m, {72}, kQuarter, {R}, kQuarter);
    a = &column(*m, {76}, kQuarter, {48}, kQuarter);
    tie(*a, kTreble, 76);
    tie(*a, kBass, 48);
    m = &measure(song, 9, 3, 4, kBarSingle);
    m->setLyric("across the bar line");
    column(*m, {76}, kHalf, {48}, kHalf);
    column(*m, {77}, kQuarter, {R}, kQuarter);
    m = &measure(song, 9, 3, 4, kBarSingle);
    m->setLyric("a lyric much longer than the notes under it");
    a = &column(*m, {79}, kDottedHalf, {43}, kDottedHalf);
    tie(*a, kBass, 43);
    m = &measure(song, 9, 3, 4, kBarRepeatTo);
    m->setLyric("no bass");
    column(*m, {77, 81}, kDottedHalf);  // the bass tie is not drawn: no bass in column 1
    column(*m, {R}, kQuarter, {43}, kDottedHalf);
}

}  // namespace

const std::vector<ScoreFixtureSong>& scoreFixtureSongs() {
    static const std::vector<ScoreFixtureSong> songs = {
        {"SIGNS.PNO", "key and time changes, naturals, every bar type", buildSignatures},
        {"BEAMS.PNO", "beams by beat unit, stubs, lone flags, triplets with and without rests",
         buildBeams},
        {"CHORDS.PNO", "seconds, accidentals, dots, rests, ledger lines, dashes, labels",
         buildChords},
        {"TIES.PNO", "ties inside measures and across bar lines, lyrics, repeats",
         buildTiesAndLyrics},
    };
    return songs;
}
