/*
 * Feeds made-up SDL key, text, modifier, signal and mouse events to the host input functions and
 * checks what a DOS program would then see: buffered keys, shift state, break and quit calls, and
 * mouse registers. Key tests read the buffer back through drain(), which pumps events first. The
 * handlers record into two namespace-scope variables, which the fixture resets before each test.
 */
#include "platform/host/host_input.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <vector>

#include "platform/bios.h"
#include "platform/events.h"
#include "platform/mouse.h"

namespace platform {
namespace host_input_test {

int breaks = 0;
std::vector<QuitReason> quits;

class HostInput : public ::testing::Test {
  protected:
    void SetUp() override {
        biosClearKeys();
        biosSetShiftState(0);
        hostModifiers(0);
        // Pumping before this test's handlers are installed uses up requests left by an earlier
        // test; the second clear then drops any keys the pump delivered.
        pumpEvents();
        biosClearKeys();
        breaks = 0;
        quits.clear();
        setBreakHandler([] { ++breaks; });
        setQuitHandler([](QuitReason reason) { quits.push_back(reason); });
    }
    void TearDown() override {
        setBreakHandler(nullptr);
        setQuitHandler(nullptr);
        biosSetShiftState(0);
    }

    // Leaves the buffer empty, so a second call in the same test sees only newer keys. Scan 0x1E
    // with 'a' (0x61) is packed as 0x1E61.
    static std::vector<uint16_t> drain() {
        pumpEvents();
        std::vector<uint16_t> keys;
        while (biosKeyAvailable()) {
            BiosKey key = biosReadKey();
            keys.push_back(static_cast<uint16_t>(key.scanCode << 8 | key.character));
        }
        return keys;
    }
};

using Keys = std::vector<uint16_t>;

TEST_F(HostInput, PrintableKeysTakeTheTypedCharacterWithThePressedKeysScanCode) {
    hostKeyDown(SDL_SCANCODE_A, 'a', 0);
    hostTextInput("a");
    // A German layout: the key at the US Y position types z.
    hostKeyDown(SDL_SCANCODE_Y, 'z', 0);
    hostTextInput("z");
    // ü on the US [ key, stored in code page 437.
    hostKeyDown(SDL_SCANCODE_LEFTBRACKET, 0xFC, 0);
    hostTextInput("\xC3\xBC");
    // A character the code page lacks is dropped.
    hostTextInput("\xE2\x82\xAC");
    EXPECT_EQ(drain(), (Keys{0x1E61, 0x157A, 0x1A81}));
}

// Alt+X comes with character 0 and Ctrl+F with 6, its place in the alphabet; a third entry would
// mean that the text got through.
TEST_F(HostInput, TextWhileAltOrCtrlIsHeldIsDropped) {
    hostKeyDown(SDL_SCANCODE_X, 'x', KMOD_LALT);
    hostTextInput("x");
    hostKeyUp(SDL_SCANCODE_X, 'x', KMOD_LALT);
    hostKeyDown(SDL_SCANCODE_F, 'f', KMOD_LCTRL);
    hostTextInput("f");
    EXPECT_EQ(drain(), (Keys{0x2D00, 0x2106}));
}

TEST_F(HostInput, KeyWithoutTextGivesTheUsCharacterOnlyWhenTheHostAgrees) {
    hostKeyDown(SDL_SCANCODE_B, 'b', 0);  // text input off: no text follows
    EXPECT_EQ(drain(), (Keys{0x3062}));
    hostKeyDown(SDL_SCANCODE_GRAVE, '^', 0);  // a dead key of another layout
    EXPECT_EQ(drain(), Keys{});
    hostKeyDown(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM);
    EXPECT_EQ(drain(), (Keys{0x4838}));
}

TEST_F(HostInput, ExtendedKeysAreBufferedAtOnce) {
    hostKeyDown(SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL);
    hostKeyDown(SDL_SCANCODE_LEFT, SDLK_LEFT, 0);
    hostKeyDown(SDL_SCANCODE_KP_8, SDLK_KP_8, 0);
    hostKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, 0);
    hostKeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
    EXPECT_EQ(drain(), (Keys{0x5E00, 0x4B00, 0x4800, 0x1C0D}));
}

TEST_F(HostInput, ShiftStateFollowsTheHostModifiersAndInsertToggles) {
    hostModifiers(KMOD_LSHIFT | KMOD_RCTRL | KMOD_CAPS);
    EXPECT_EQ(biosShiftState(), kLeftShift | kCtrl | kCapsLock);
    hostModifiers(KMOD_RSHIFT | KMOD_LALT | KMOD_NUM);
    EXPECT_EQ(biosShiftState(), kRightShift | kAlt | kNumLock);
    hostModifiers(0);
    // Insert flips kInsert on each press, while the modifiers passed with a key replace the other
    // bits: the second press clears kInsert and leaves only kLeftShift.
    hostKeyDown(SDL_SCANCODE_INSERT, SDLK_INSERT, 0);
    EXPECT_EQ(biosShiftState(), kInsert);
    hostKeyDown(SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LSHIFT);  // Shift+Ins is Ins too
    EXPECT_EQ(biosShiftState(), kLeftShift);
    hostKeyDown(SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM);  // a digit, not Ins
    EXPECT_EQ(biosShiftState(), kNumLock);
    EXPECT_EQ(drain(), (Keys{0x5200, 0x5200, 0x5230}));
}

TEST_F(HostInput, CtrlBreakAndCtrlCRunTheBreakHandlerAndBufferNoKey) {
    hostKeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL);
    EXPECT_EQ(breaks, 0);  // only from the pump, on the main thread
    pumpEvents();
    EXPECT_EQ(breaks, 1);
    hostKeyDown(SDL_SCANCODE_C, 'c', KMOD_RCTRL);
    hostKeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0);  // Pause alone is nothing
    // drain() pumps, so the Ctrl+C break has been handled before the count is compared.
    EXPECT_EQ(drain(), Keys{});
    EXPECT_EQ(breaks, 2);
}

TEST_F(HostInput, SignalsBecomeBreakAndQuitRequests) {
    installSignalHandlers();
    raise(SIGINT);
    raise(SIGTERM);
    // raise() returns only after the signal handler has run, so a zero here shows that the signal
    // handler does not call the break handler itself.
    EXPECT_EQ(breaks, 0);
    pumpEvents();
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(quits, std::vector<QuitReason>{QuitReason::Terminated});
    // Signal dispositions belong to the whole process and TearDown leaves them alone, so they are
    // put back here for later tests.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
}

TEST_F(HostInput, RequestsWithoutAHandlerAreDropped) {
    setQuitHandler(nullptr);
    hostRequestQuit(QuitReason::WindowClosed);
    pumpEvents();
    setQuitHandler([](QuitReason reason) { quits.push_back(reason); });
    pumpEvents();
    EXPECT_TRUE(quits.empty());
}

TEST_F(HostInput, MouseButtonsAndMotion) {
    mouseSetPresent(true);
    MouseRegisters regs{};
    regs.ax = 0;
    mouseInterrupt(regs);
    hostMouseButton(1, true, 100, 50);
    hostMouseButton(3, true, 101, 51);
    regs.ax = 3;
    mouseInterrupt(regs);
    // Host button 1 sets bit value 1 and button 3 sets 2; the middle button, host number 2, sets 4
    // further down.
    EXPECT_EQ(regs.bx, 3);
    EXPECT_EQ(regs.cx, 101);
    EXPECT_EQ(regs.dx, 51);
    hostMouseButton(1, false, 101, 51);
    hostMouseButton(2, true, 101, 51);
    hostMouseMotion(900, -5);  // clamped to the screen
    regs.ax = 3;
    mouseInterrupt(regs);
    EXPECT_EQ(regs.bx, 2 | 4);
    EXPECT_EQ(regs.cx, 639);
    EXPECT_EQ(regs.dx, 0);
    // The fixture does not reset the mouse, so the buttons still held are released here.
    hostMouseButton(2, false, 0, 0);
    hostMouseButton(3, false, 0, 0);
}

}  // namespace host_input_test
}  // namespace platform
