// The busy song the score, editing and note-entry benchmarks measure on: measures of four beats
// of eighths, treble chords with accidentals and a second, bass pairs.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/hooks.h"
#include "song/song.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"
#include "views/notation.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

void loadSongControlSprites();

// One dense measure; the i-th of a song shifts the chords. An open measure ends in the empty
// column that note entry adds to.
inline void fillDenseMeasure(Measure& m, int i, bool open = false) {
    m.deleteAllColumns();
    static const int treble[8][3] = {{72, 76, 79}, {73, 77, 80}, {74, 76, 77}, {71, 74, 78},
                                     {72, 75, 79}, {70, 74, 77}, {69, 72, 76}, {68, 71, 75}};
    for (int k = 0; k < 8; ++k) {
        Column c;
        for (int p : treble[(k + i) % 8]) c.addNote(kTreble, p, 3, kNoChord);
        c.addNote(kBass, 48 - (k % 4), 3, kNoChord);
        c.addNote(kBass, 43 - (k % 3), 3, kNoChord);
        m.columns.toLast();
        m.insertColumn(c);
    }
    if (open) {
        m.columns.toLast();
        m.insertColumn(Column());
    }
    m.barType = kBarSingle;
}

// Fills a new song with count dense measures, the key changing every keyEvery measures, and
// lays it out.
inline void fillDenseSong(Song& song, int count, int keyEvery, bool open = false) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) song.appendMeasureAfter();
        Measure& m = *song.currentMeasure();
        m.key = static_cast<int16_t>(i / keyEvery % 16);
        fillDenseMeasure(m, i, open);
    }
    song.relayoutAll();
}

// The main screen's measure scroll bar, which the score view moves.
struct MeasureBar : ScrollBar {
    MeasureBar()
        : ScrollBar(layout::kMeasureBarLeft, layout::kMeasureBarTop, layout::kMeasureBarRight,
                    layout::kMeasureBarBottom, 1, kMaxMeasures, 1, 0, 7, 7, 7, 0, 1, 1) {}
};

// The graphics screen with the score view, and the 999-measure dense song laid out on it; made
// in the folder of the delivered files.
struct DenseScoreSong {
    MeasureBar bar;
    Song* song = nullptr;

    explicit DenseScoreSong(const std::string& deliveredFiles) {
        if (chdir(deliveredFiles.c_str()) != 0) std::abort();
        startGraphics();
        loadSongControlSprites();
        createScoreView();
        measureScrollBar = &bar;
        songHooks.measureWidth = measureWidth;
        song = createSong();
        song->newSong();
        song->textMode = kTextChordLabels;
        fillDenseSong(*song, kMaxMeasures, 8);
    }
};
