#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "piano3d/draw_keys.h"
#include "piano3d/key_positions.h"
#include "piano3d/keyboard_colours.h"
#include "piano3d/piano_installer.h"
#include "piano3d/piano_pictures.h"
#include "platform/surface.h"
#include "ui/graphics.h"

namespace draw_keys_test {

class KeyDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        startGraphics();
        setKeyboardColours();
        drawPressedIn3D = 1;
    }
    void TearDown() override {
        drawPressedIn3D = 0;
        resetKeyboardColours();
        endGraphics();
    }

    static std::unique_ptr<PianoModel> model(int picture) {
        const PianoPicture& p = kPianoPictures[picture];
        auto m = std::make_unique<PianoModel>(p.firstKey, p.lastKey);
        setUpPictureModel(*m, p);
        return m;
    }
    static ScreenRect rect(int picture) {
        const PianoPicture& p = kPianoPictures[picture];
        return {p.left, p.top, screen.maxX, p.bottom};
    }
    static void clearPage0() {
        platform::setActivePage(0);
        platform::clearPage();
    }
    static int pixel(int x, int y) { return platform::pagePixel(0, x, y); }
};

// Every mark of every table lies on its key in the rendered picture: the mark's middle and the
// pixels around it have the key's colour; the pointer's middle lies on its key's back part.
TEST_F(KeyDrawing, MarksAndPointersSitOnTheirKeys) {
    for (int i = 0; i < kPictureCount; ++i) {
        auto m = model(i);
        clearPage0();
        drawKeys(*m, -1, -1);
        KeyPositionTable marks;
        computeMarkTable(*m, rect(i), marks);
        int marked = 0;
        for (int note = 0; note < kTableNotes; ++note) {
            const KeyPosition p = marks.entry[note];
            if (note < 21 || note > 108) {
                EXPECT_EQ(p.x, -1) << note;
            }
            if (p.x < 0) continue;
            ++marked;
            const int keyColour = isWhiteNote(note) ? 15 : 0;
            for (int dx = 0; dx <= 2; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    EXPECT_EQ(pixel(p.x + dx, p.y + dy), keyColour)
                        << kPianoPictures[i].imageFile << " note " << note;
                }
            }
        }
        if (i == kFlatPicture) {
            EXPECT_EQ(marked, 88);
            KeyPositionTable points;
            computePointTable(*m, rect(i), points);
            for (int note = 21; note <= 108; ++note) {
                const KeyPosition p = points.entry[note];
                ASSERT_NE(p.x, -1) << note;
                EXPECT_EQ(pixel(p.x + 8, p.y + 8), isWhiteNote(note) ? 15 : 0) << note;
            }
        } else {
            EXPECT_GT(marked, 40) << kPianoPictures[i].imageFile;
        }
    }
}

// Note names sit on the white keys' front faces, below their marks: middle C in light red,
// the other Cs in black, the rest in grey; black keys have none.
TEST_F(KeyDrawing, NoteNamesOnTheWhiteKeys) {
    auto m = model(kFlatPicture);
    renderPianoPicture(*m, kPianoPictures[kFlatPicture]);  // on the background colour
    KeyPositionTable marks;
    computeMarkTable(*m, rect(kFlatPicture), marks);
    auto coloursBelowMark = [&](int note) {
        std::set<int> colours;
        const KeyPosition p = marks.entry[note];
        for (int y = p.y + 6; y <= rect(kFlatPicture).bottom; ++y)
            for (int x = p.x - 2; x <= p.x + 4; ++x) colours.insert(pixel(x, y));
        return colours;
    };
    EXPECT_TRUE(coloursBelowMark(60).count(12));
    EXPECT_FALSE(coloursBelowMark(72).count(12));
    EXPECT_TRUE(coloursBelowMark(72).count(0));
    EXPECT_TRUE(coloursBelowMark(62).count(7));
    EXPECT_FALSE(coloursBelowMark(62).count(0));
}

TEST_F(KeyDrawing, PressedKeysTakeTheirStateColours) {
    auto m = model(kFlatPicture);
    struct Case {
        int note, clef, held;
        int colour;  // of the key's top face
    } cases[] = {
        {72, 0, 0, 10},  // treble white key struck now
        {48, 1, 0, 11},  // bass white key struck now
        {67, 0, 1, 7},   // held
        {73, 0, 0, 2},   // treble black key struck now
        {49, 1, 0, 3},   // bass black key
        {51, 1, 1, 7},   // held black key
    };
    KeyPositionTable marks;
    computeMarkTable(*m, rect(kFlatPicture), marks);
    for (int style = 0; style < 2; ++style) {
        drawPressedIn3D = static_cast<int16_t>(style);
        for (const Case& c : cases) {
            clearPage0();
            releaseAllKeys(*m);
            setKeyState(*m, c.note, 1, c.clef, 0, c.held);
            drawKeys(*m, -1, -1);
            // The mark position is on the resting key; the pressed key still covers it.
            const KeyPosition p = marks.entry[c.note];
            EXPECT_EQ(pixel(p.x + 1, p.y), c.colour) << "note " << c.note << " style " << style;
        }
    }
}

TEST_F(KeyDrawing, FlatStyleWithoutPressedKeysDrawsNothing) {
    auto m = model(2);
    clearPage0();
    drawPressedIn3D = 0;
    drawKeys(*m, -1, -1);
    drawPressedFlat(*m);
    for (int y = 0; y < platform::kScreenHeight; ++y)
        for (int x = 0; x < platform::kScreenWidth; ++x) ASSERT_EQ(pixel(x, y), 0);
}

// One pressed key redraws from its white neighbour on the far side up to the split, and
// nothing of the other half.
TEST_F(KeyDrawing, RedrawAroundOnePressedKeyLeavesTheRestAlone) {
    auto m = model(kFlatPicture);
    KeyPositionTable marks;
    computeMarkTable(*m, rect(kFlatPicture), marks);
    struct Case {
        int pressed, farNeighbour, beyond, otherHalf;
    } cases[] = {
        {38, 36, 35, 67},  // D2: C2 drawn, B1 and G4 not
        {90, 91, 93, 62},  // F sharp 6: G6 drawn, A6 and D4 not
    };
    for (const Case& c : cases) {
        clearPage0();
        releaseAllKeys(*m);
        setKeyState(*m, c.pressed, 1, 0, 0, 0);
        drawKeysAroundPressed(*m, -1, -1);
        const int y = marks.entry[c.farNeighbour].y;  // the row of the white fronts
        EXPECT_NE(pixel(marks.entry[c.farNeighbour].x + 1, y), 0) << c.pressed;
        EXPECT_EQ(pixel(marks.entry[c.beyond].x + 1, y), 0) << c.pressed;
        EXPECT_EQ(pixel(marks.entry[c.otherHalf].x + 1, y), 0) << c.pressed;
    }
}

// Redrawing around the pressed keys on the picture gives the picture a full render with those
// keys pressed would give.
TEST_F(KeyDrawing, RedrawAroundPressedMatchesAFullRender) {
    const std::vector<std::vector<int>> chords = {{60}, {61, 64}, {36, 72, 76, 79}, {21, 108}};
    for (int i : {kFlatPicture, 2}) {
        auto m = model(i);
        for (const auto& chord : chords) {
            releaseAllKeys(*m);
            renderPianoPicture(*m, kPianoPictures[i]);
            for (int note : chord) setKeyState(*m, note, 1, note < 60, 2, 0);
            platform::setActivePage(0);
            drawKeysAroundPressed(*m, -1, -1);
            platform::setActivePage(1);
            drawKeys(*m, -1, -1);
            platform::setActivePage(0);
            int differ = 0;
            for (int y = kPianoPictures[i].top; y <= kPianoPictures[i].bottom; ++y)
                for (int x = 0; x < platform::kScreenWidth; ++x)
                    differ += platform::pagePixel(0, x, y) != platform::pagePixel(1, x, y);
            EXPECT_EQ(differ, 0) << kPianoPictures[i].imageFile << " " << chord[0];
        }
    }
}

TEST_F(KeyDrawing, WholePictureCoversItsRectangleOnly) {
    for (int i = 0; i < kPictureCount; ++i) {
        auto m = model(i);
        platform::setActivePage(1);
        platform::clearPage();
        renderPianoPicture(*m, kPianoPictures[i]);
        const PianoPicture& p = kPianoPictures[i];
        for (int y = 0; y < platform::kScreenHeight; ++y) {
            for (int x = 0; x < platform::kScreenWidth; x += 7) {
                const int colour = platform::pagePixel(1, x, y);
                if (y < p.top || y > p.bottom) {
                    ASSERT_EQ(colour, 0) << p.imageFile << " " << x << "," << y;
                }
            }
        }
        // Page 0 shows the same picture.
        for (int x = 0; x < platform::kScreenWidth; ++x)
            ASSERT_EQ(platform::pagePixel(0, x, 300), platform::pagePixel(1, x, 300));
    }
}

}  // namespace draw_keys_test
