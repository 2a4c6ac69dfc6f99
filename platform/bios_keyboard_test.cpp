/*
 * Checks the keyboard buffer and shift state through the public calls. The keyboard is one object
 * shared by the whole process, so a test that needs an empty buffer has to clear it first.
 */
#include <gtest/gtest.h>

#include "platform/bios.h"

namespace platform {
namespace bios_keyboard_test {

TEST(BiosKeyboard, BufferHoldsFifteenKeysInOrderAndDropsTheRest) {
    biosClearKeys();
    // Sixteen pushes into fifteen slots: 'a' to 'o' are kept and 'p' is dropped.
    for (int i = 0; i < 16; ++i) biosPushKey(static_cast<uint8_t>('a' + i), 0x10);
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(biosKeyAvailable());
        EXPECT_EQ(biosReadKey().character, 'a' + i);
    }
    EXPECT_FALSE(biosKeyAvailable());
    // The ring goes on working after wrapping around.
    biosPushKey(0, 0x48);
    BiosKey key = biosReadKey();
    EXPECT_EQ(key.character, 0);
    EXPECT_EQ(key.scanCode, 0x48);
}

TEST(BiosKeyboard, ClearDropsWaitingKeys) {
    biosPushKey('x', 0x2D);
    biosClearKeys();
    EXPECT_FALSE(biosKeyAvailable());
}

TEST(BiosKeyboard, ShiftStateIsSetWhole) {
    biosSetShiftState(kInsert | kCtrl);
    EXPECT_EQ(biosShiftState(), kInsert | kCtrl);
    biosSetShiftState(0);
    EXPECT_EQ(biosShiftState(), 0);
}

}  // namespace bios_keyboard_test
}  // namespace platform
