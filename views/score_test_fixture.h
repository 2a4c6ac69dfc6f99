// A fresh folder holding the delivered sprite sets, the screen open, a new song and the score
// view created; helpers to build measures and to look at the drawn score.
#pragma once

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "core/far_list.h"
#include "core/hooks.h"
#include "platform/surface.h"
#include "song/song.h"
#include "tests/support/scratch_folder.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"
#include "ui/sprite.h"
#include "views/notation.h"
#include "views/notation_sprites.h"
#include "views/score_panels.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

void loadSongControlSprites();
void freeSpriteSets();

class ScoreFixture : public ::testing::Test {
  protected:
    // A fresh folder with the sprite sets, the screen, the song and the view (the host calls
    // live in score_fixture_test.cpp).
    void SetUp() override;
    void TearDown() override;

    // The current measure after appending one with the key and time (the song's first
    // measure is reused when it is still the only, empty one and first is set).
    Measure& addMeasure(int key, int numerator = 4, int denominator = 4, bool first = false) {
        song->currentKey = static_cast<int16_t>(key);
        song->currentTimeNumerator = static_cast<int16_t>(numerator);
        song->currentTimeDenominator = static_cast<int16_t>(denominator);
        if (!first) song->appendMeasureAfter();
        Measure& m = *song->currentMeasure();
        m.key = static_cast<int16_t>(key);
        m.timeNumerator = static_cast<int16_t>(numerator);
        m.timeDenominator = static_cast<int16_t>(denominator);
        m.barType = kBarSingle;
        m.dirty = 1;
        bar->maximum = static_cast<int16_t>(song->measureCount());
        return m;
    }
    // Puts a column of notes (one clef, one duration) before the measure's trailing empty column.
    static Column& addColumn(Measure& m, int clef, std::vector<int> pitches, int duration,
                             bool triplet = false) {
        Column column;
        for (int pitch : pitches) {
            if (pitch == kRestPitch)
                column.addRest(clef, duration);
            else
                column.addNote(clef, pitch, duration, kNoChord);
        }
        column.setTriplet(clef, triplet);
        m.columns.toLast();
        if (m.columns.count == 0)
            m.insertColumnFirst(column);
        else if (!m.columns.cursorItem()->isEmpty())
            m.insertColumn(column);
        else if (m.columns.count == 1)
            m.insertColumnFirst(column);
        else {
            m.columns.toPrev();
            m.insertColumn(column);
        }
        m.dirty = 1;
        return *m.columns.cursorItem();
    }
    // Shows the song from its first measure, without the cursor strip.
    void showFromStart() {
        song->relayoutAll();
        gotoMeasure(0);
        toggleCursor();
    }

    static int pixel(int x, int y) { return platform::pagePixel(0, x, y); }
    static int marker(int column) { return pixel(layout::screenXOfColumn(column), 349); }
    // Whether every bit of the sprite drawn at screen (x, y) shows the colour on page 0.
    static bool spriteAt(const Sprite& s, int x, int y, int colour, int clipLeft = 0,
                         int clipRight = 639) {
        if (s.isEmpty()) return false;
        int bits = 0;
        for (int row = 0; row < s.pixelHeight(); ++row)
            for (int col = 0; col < s.pixelWidth(); ++col) {
                const uint8_t byte = s.bits[row * s.widthBytes + col / 8];
                if (!(byte & (0x80 >> (col % 8)))) continue;
                const int px = x + s.dx + col, py = y + s.dy + row;
                if (px < clipLeft || px > clipRight) continue;
                ++bits;
                if (pixel(px, py) != colour) return false;
            }
        return bits > 0;
    }
    // The same for a notation record at a score viewport position.
    static bool symbolAt(int record, bool onLine, int viewX, int viewY) {
        return spriteAt(notation::symbol(record, onLine), layout::kScoreLeft + viewX,
                        layout::kScoreTop + viewY, notationColours.ink, layout::kScoreLeft,
                        layout::kScoreDrawRight);
    }
    // Columns holding a measure marker on page 0, left to right.
    static std::vector<int> measureMarkers() {
        std::vector<int> found;
        for (int c = 0; c < layout::kScoreColumns; ++c)
            if (marker(c) == kMarkerMeasure) found.push_back(c);
        return found;
    }
    // The page-0 picture of the score area.
    static std::vector<uint8_t> scorePicture() {
        std::vector<uint8_t> picture;
        for (int y = layout::kScoreTop; y <= layout::kScoreBottom; ++y)
            for (int x = layout::kScoreLeft; x <= layout::kScoreDrawRight; ++x)
                picture.push_back(static_cast<uint8_t>(pixel(x, y)));
        return picture;
    }

    Song* song = nullptr;
    ScrollBar* bar = nullptr;
    std::string folder_;

  private:
    std::optional<ScratchFolder> scratch_;
    ProgramHooks savedHooks_{};
};
