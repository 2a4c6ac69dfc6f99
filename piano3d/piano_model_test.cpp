#include <gtest/gtest.h>

#include "piano3d/draw_keys.h"
#include "piano3d/piano_model.h"
#include "piano3d/piano_pictures.h"

namespace piano_model_test {

TEST(PianoModel, FullKeyboardLayout) {
    PianoModel model(21, 108);
    EXPECT_EQ(model.keys[0].note, 12);
    EXPECT_EQ(model.keys[model.keyCount - 1].note, 119);
    EXPECT_EQ(model.keyCount, 108);
    int whites = 0;
    for (int i = 0; i < model.keyCount; ++i) whites += model.keys[i].white;
    EXPECT_EQ(whites, 63);
    EXPECT_FLOAT_EQ(model.unit(), 210.0f / 126.0f);
    EXPECT_EQ(model.splitIndex, 53);
    EXPECT_EQ(model.keys[model.splitIndex].note, 65);
}

TEST(PianoModel, BlackEndKeysWidenToTheirWhiteNeighbours) {
    PianoModel model(22, 78);  // A sharp 0 to F sharp 5
    EXPECT_EQ(model.firstKey, 21);
    EXPECT_EQ(model.lastKey, 79);
    EXPECT_EQ(model.keys[0].note, 12);
    EXPECT_EQ(model.keys[model.keyCount - 1].note, 83);
}

TEST(PianoModel, DefaultSplitIsTheMiddleKey) {
    // Whole octaves put (count - 1) / 2 on F (odd octave counts) or B (even ones).
    PianoModel even(21, 78);  // 72 keys
    EXPECT_EQ(even.splitIndex, 35);
    EXPECT_EQ(even.keys[35].note, 47);
    PianoModel odd(24, 59);  // 36 keys
    EXPECT_EQ(odd.splitIndex, 17);
    EXPECT_EQ(odd.keys[17].note, 41);
}

TEST(PianoModel, HalvesMeetWithoutAGap) {
    for (const PianoPicture& picture : kPianoPictures) {
        PianoModel model(picture.firstKey, picture.lastKey);
        setUpPictureModel(model, picture);
        const float u = model.unit();
        const int s = model.splitIndex;
        // Back slices: the last left one ends where the first right one starts.
        const float leftEnd = model.sliceCentre(s - 1) + model.sliceHalfWidth(s - 1);
        const float rightBegin = model.sliceCentre(s) - model.sliceHalfWidth(s);
        EXPECT_NEAR(leftEnd, rightBegin, 1e-4) << picture.imageFile;
        // Slices tile the whole array without overlap.
        for (int i = 1; i < model.keyCount; ++i) {
            const float gap = (model.sliceCentre(i) - model.sliceHalfWidth(i)) -
                              (model.sliceCentre(i - 1) + model.sliceHalfWidth(i - 1));
            EXPECT_NEAR(gap, 0.0f, 1e-4) << picture.imageFile << " index " << i;
        }
        // White fronts sit 2u apart, and each octave's slices span its seven fronts.
        int previous = -1;
        for (int i = 0; i < model.keyCount; ++i) {
            if (!model.keys[i].white) continue;
            if (previous >= 0) {
                EXPECT_NEAR(model.whiteCentre(i) - model.whiteCentre(previous), 2 * u, 1e-4);
            }
            previous = i;
        }
        EXPECT_NEAR(model.whiteCentre(0) - u, model.leftStart, 1e-4);
        EXPECT_NEAR(model.sliceCentre(0) - model.sliceHalfWidth(0), model.leftStart, 1e-4);
    }
}

TEST(PianoModel, FullKeyboardHalvesMeetAtMinusU) {
    PianoModel model(21, 108);
    const float u = model.unit();
    const int s = model.splitIndex;
    EXPECT_NEAR(model.sliceCentre(s - 1) + model.sliceHalfWidth(s - 1), -u, 1e-4);
    EXPECT_NEAR(model.leftStart, -63 * u, 1e-4);
    EXPECT_NEAR(model.rightStart, 63 * u, 1e-4);
    EXPECT_NEAR(model.whiteCentre(s), 0.0f, 1e-4);  // F4 sits in the middle
}

TEST(PianoModel, KeyStateOnlyInsideTheRange) {
    PianoModel model(31, 88);
    setKeyState(model, 60, 1, 1, 3, 1);
    const KeyState c = getKeyState(model, 60);
    EXPECT_EQ(c.pressed, 1);
    EXPECT_EQ(c.clef, 1);
    EXPECT_EQ(c.finger, 3);
    EXPECT_EQ(c.held, 1);
    // Notes inside the array but outside the drawn range are left alone.
    setKeyState(model, 30, 1, 1, 1, 1);
    setKeyState(model, 89, 1, 1, 1, 1);
    for (int i = 0; i < model.keyCount; ++i)
        if (model.keys[i].note != 60) {
            EXPECT_EQ(model.keys[i].pressed, 0) << i;
        }
    const KeyState outside = getKeyState(model, 30);
    EXPECT_EQ(outside.note, 30);
    EXPECT_EQ(outside.white, 0);  // F sharp
    EXPECT_EQ(outside.pressed, 0);
    EXPECT_EQ(getKeyState(model, 120).white, 1);
}

TEST(PianoModel, PressedRangeRunsFromTheWhiteNeighboursToTheSplit) {
    PianoModel model(21, 108);  // split key F4 (65), E4 below it
    int first = 0, last = 0;
    EXPECT_FALSE(pressedRange(model, -1, -1, first, last));
    struct Case {
        std::vector<int> pressed;
        int first, last;
    } cases[] = {
        {{62}, 60, 65},    // D4 in the left half: C4 up to the split key
        {{61}, 60, 65},    // C sharp 4: from C4
        {{72}, 64, 74},    // C5 in the right half: from E4 (below the split) to D5
        {{65}, 64, 67},    // the split key itself
        {{21}, 21, 65},    // the first key is its own end
        {{108}, 64, 108},  // the last key too
        {{36, 72, 76, 79}, 35, 81},
    };
    for (const Case& c : cases) {
        releaseAllKeys(model);
        for (int note : c.pressed) setKeyState(model, note, 1, 0, 0, 0);
        ASSERT_TRUE(pressedRange(model, -1, -1, first, last));
        EXPECT_EQ(first, c.first) << c.pressed[0];
        EXPECT_EQ(last, c.last) << c.pressed[0];
    }
    // Only pressed keys within from..to count.
    releaseAllKeys(model);
    setKeyState(model, 30, 1, 0, 0, 0);
    EXPECT_FALSE(pressedRange(model, 47, 83, first, last));
}

}  // namespace piano_model_test
