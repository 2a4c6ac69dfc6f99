/*
 * Checks input scripts from the parser's messages to their effect on a running program. The parse
 * tests load text and look at the result, the message and whether a script is active. The
 * ScriptRun tests load a script, let a simulated program poll keys and mouse until the quit
 * handler marks it as finished, and compare what it recorded. The loaded script is global state,
 * so the fixture unloads it after each run.
 */
#include "platform/script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/host/bios_internal.h"
#include "platform/host/clock_internal.h"
#include "platform/host/midi_host/midi_host.h"
#include "platform/machine_settings.h"
#include "platform/mouse.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace script_test {

struct ErrorCase {
    const char* script;
    const char* error;
};

const ErrorCase kErrors[] = {
    {"key a\nfly 3", "line 2: unknown command 'fly'"},
    {"key Ctrl+1", "line 1: unknown key 'Ctrl+1'"},
    {"key", "line 1: 'key' needs a key name"},
    {"key a b", "line 1: 'key' needs a key name"},
    {"# c\n\nhold Meta", "line 3: unknown modifier 'Meta' (Shift, Ctrl or Alt)"},
    {"move 640 10", "line 1: X must be a number from 0 to 639"},
    {"move 10 -1", "line 1: Y must be a number from 0 to 349"},
    {"move 10", "line 1: 'move' needs X and Y"},
    {"click middle 1 1", "line 1: unknown button 'middle' (left, right or both)"},
    {"dclick left 1", "line 1: 'dclick' needs a button, X and Y"},
    {"release left 1 x", "line 1: Y must be a number from 0 to 349"},
    {"wait soon", "line 1: 'wait' needs a number of milliseconds"},
    {"snapshot", "line 1: 'snapshot' needs a file name"},
    {"end now", "line 1: 'end' needs no arguments"},
    {"type", "line 1: 'type' needs a text"},
    {"midi", "line 1: 'midi' needs bytes in hexadecimal"},
    {"midi 90 3G 64", "line 1: 'midi' needs bytes in hexadecimal such as 90 3C 64"},
    {"midi 90 100", "line 1: 'midi' needs bytes in hexadecimal such as 90 3C 64"},
    {"type \xE2\x82\xAC", "line 1: 'type' cannot type a character of the text"},
};

TEST(ScriptParse, ErrorsNameTheLineAndTheReason) {
    for (const ErrorCase& c : kErrors) {
        std::string error;
        EXPECT_FALSE(loadScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        EXPECT_FALSE(scriptActive());
    }
}

TEST(ScriptParse, CommentsBlankLinesAndCaseAreAccepted) {
    std::string error;
    // In "key #" the sign is the key's name, while after "KEY Enter" it starts a comment. The text
    // also mixes CR LF and LF line ends.
    EXPECT_TRUE(
        loadScript("  # a comment\r\n\nKEY Enter  # confirm\nkey #\nHold ctrl\n"
                   "release CTRL\nclick LEFT 1 2\nwait 0\nsnapshot a.png\nEnd\n",
                   error))
        << error;
    EXPECT_TRUE(scriptActive());
    loadScript("", error);
}

TEST(ScriptParse, EnvironmentScriptIsLoadedOrReportedOnStandardError) {
    // Held in an optional so that emplace destroys the first override before making the second;
    // the two never overlap.
    std::optional<ScopedMachineSetting> script;
    script.emplace(&MachineSettings::script, "");
    EXPECT_TRUE(loadScriptFromEnvironment());
    ScratchFolder scratch("script", ScratchFolder::Enter::no);
    ASSERT_TRUE(scratch.ok());
    const std::string path = scratch.path() + "/bad.txt";
    std::ofstream(path) << "key a\nkey NoSuchKey\n";
    script.emplace(&MachineSettings::script, path);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadScriptFromEnvironment());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("line 2: unknown key 'NoSuchKey'"), std::string::npos) << said;
    EXPECT_FALSE(scriptActive());
    unlink(path.c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadScriptFromEnvironment());  // the file is gone
    EXPECT_NE(testing::internal::GetCapturedStderr().find(path), std::string::npos);
}

// A stand-in for the program: polls keys and mouse, idling when nothing happened.
struct Program {
    struct Seen {
        uint16_t key;
        uint8_t shift;
        uint64_t micros;
    };
    std::vector<Seen> keys;
    std::vector<int> mouseEvents;  // the program's classification of each poll
    std::vector<uint32_t> pressTicks;
    int lastButtons = 0;
    // Means something only once havePress is set; otherwise a first press at tick 6 or earlier
    // would count as a double click.
    uint32_t lastPress = 0;
    bool havePress = false;
    QuitReason quit{};
    bool quitted = false;

    // Press, release and double click as the program's classifier names them.
    enum { kNothing = 0, kPress = 2, kRelease = 3, kDouble = 5 };

    // A waiting key takes the whole turn: the mouse poll and idle() happen only when no key is
    // there.
    void turn() {
        if (biosKeyAvailable()) {
            BiosKey key = biosReadKey();
            // Scan code in the high byte, character in the low: "a" gives 0x1E61, Shift+F1 gives
            // 0x5400 with no character.
            keys.push_back({static_cast<uint16_t>(key.scanCode << 8 | key.character),
                            biosShiftState(), clockMicros()});
            EXPECT_EQ(biosKeysWaiting(), 0) << "keys come one at a time";
            return;
        }
        MouseRegisters regs{};
        regs.ax = 3;
        mouseInterrupt(regs);
        int event = kNothing;
        uint32_t now = ticksAt(clockMicros());
        // Only bit 0, the left button, is classified, and only its change since the last poll: a
        // press and release between two polls would go unseen.
        if ((regs.bx & 1) && !(lastButtons & 1)) {
            // With lastPress at 100, a press at tick 106 is a double click and one at 107 a plain
            // press. The unsigned difference stays right when the tick count wraps.
            event = havePress && now - lastPress <= 6 ? kDouble : kPress;
            lastPress = now;
            havePress = true;
            pressTicks.push_back(now);
        } else if (!(regs.bx & 1) && (lastButtons & 1)) {
            event = kRelease;
        }
        lastButtons = regs.bx;
        if (event != kNothing) mouseEvents.push_back(event);
        idle();
    }
};

// The quit handler captures nothing, so it reaches the fixture's program through this pointer, set
// in SetUp and valid until TearDown.
Program* running = nullptr;

class ScriptRun : public ::testing::Test {
  protected:
    void SetUp() override {
        setClockMode(ClockMode::Virtual);
        biosClearKeys();
        biosSetShiftState(0);
        mouseSetPresent(true);
        MouseRegisters regs{};
        mouseInterrupt(regs);
        mouseHostButtons(0);
        running = &program;
        setQuitHandler([](QuitReason reason) {
            running->quit = reason;
            running->quitted = true;
        });
    }
    void TearDown() override {
        // The handler goes first, because it writes through running, which is null by the end.
        setQuitHandler(nullptr);
        std::string error;
        loadScript("", error);
        biosSetScriptShift(0);
        running = nullptr;
    }

    void load(const char* text) {
        std::string error;
        ASSERT_TRUE(loadScript(text, error)) << error;
    }

    // The turn limit turns a script that never ends into a failed check instead of a hang, so
    // callers test program.quitted or what was recorded.
    void runUntilQuit(int maxTurns = 100000) {
        for (int i = 0; i < maxTurns && !program.quitted; ++i) program.turn();
    }

    Program program;
};

TEST_F(ScriptRun, KeysArriveInOrderWithTheirModifiersHeldWhileDelivered) {
    load(
        "key a\nkey Shift+F1\ntype Hi!\nkey Alt+x\nhold Ctrl\nkey F1\nkey 1\nrelease Ctrl\n"
        "key Enter\nend");
    runUntilQuit();
    ASSERT_TRUE(program.quitted);
    EXPECT_EQ(program.quit, QuitReason::ScriptEnded);
    EXPECT_FALSE(scriptActive());
    std::vector<uint16_t> codes;
    std::vector<uint8_t> shifts;
    for (const Program::Seen& seen : program.keys) {
        codes.push_back(seen.key);
        shifts.push_back(seen.shift);
    }
    // Ctrl held: F1 becomes Ctrl+F1, and Ctrl+1 gives no key at all.
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x1E61, 0x5400, 0x2348, 0x1769, 0x0221, 0x2D00, 0x5E00,
                                            0x1C0D}));
    // "type" supplies Shift itself for H and ! but not for i, and Enter comes after the release,
    // so it sees no modifier.
    EXPECT_EQ(shifts,
              (std::vector<uint8_t>{0, kLeftShift, kLeftShift, 0, kLeftShift, kAlt, kCtrl, 0}));
    EXPECT_EQ(biosShiftState(), 0);
}

std::vector<uint8_t> receivedMidi;

TEST_F(ScriptRun, MidiBytesArriveAtTheInputAsFromAKeyboard) {
    ASSERT_TRUE(openMidiHost("loop"));
    receivedMidi.clear();
    const MidiReceiver receiver = [](uint8_t byte) { receivedMidi.push_back(byte); };
    addMidiReceiver(receiver);
    load("midi 90 3c 64\nmidi 80 3C 0\nend\n");
    runUntilQuit();
    removeMidiReceiver(receiver);
    closeMidiHost();
    EXPECT_EQ(receivedMidi, (std::vector<uint8_t>{0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}));
}

TEST_F(ScriptRun, WaitHoldsTheNextCommandUntilTheClockHasMoved) {
    load("wait 500\nkey a\nwait 1000\nkey b\nend");
    uint64_t start = clockMicros();
    runUntilQuit();
    ASSERT_EQ(program.keys.size(), 2u);
    // Each wait may overrun by up to 3 ms. The second is measured from the first key, so the
    // overrun of the first does not count against it.
    EXPECT_GE(program.keys[0].micros - start, 500'000u);
    EXPECT_LE(program.keys[0].micros - start, 503'000u);
    EXPECT_GE(program.keys[1].micros - program.keys[0].micros, 1'000'000u);
    EXPECT_LE(program.keys[1].micros - program.keys[0].micros, 1'003'000u);
}

TEST_F(ScriptRun, ClickIsAPressAndAReleaseInSeparatePolls) {
    load("click left 100 50\nwait 1000\ndclick left 20 30\nwait 1000\nend");
    runUntilQuit();
    // The first press of dclick comes after the 1000 ms wait, too late to pair with the click, so
    // it is a plain press; its second is the double.
    EXPECT_EQ(program.mouseEvents,
              (std::vector<int>{Program::kPress, Program::kRelease, Program::kPress,
                                Program::kRelease, Program::kDouble, Program::kRelease}));
    ASSERT_EQ(program.pressTicks.size(), 3u);
    EXPECT_LE(program.pressTicks[2] - program.pressTicks[1], 2u);
    MouseRegisters regs{};
    regs.ax = 3;
    mouseInterrupt(regs);
    EXPECT_EQ(regs.cx, 20);
    EXPECT_EQ(regs.dx, 30);
}

TEST_F(ScriptRun, MouseCommandsDoNotWaitForAMissingMouse) {
    mouseSetPresent(false);
    load("click left 1 1\nkey a\nend");
    // A click that waited for the mouse would use up the 1000 turns with no quit and no key.
    runUntilQuit(1000);
    EXPECT_TRUE(program.quitted);
    EXPECT_EQ(program.keys.size(), 1u);
}

TEST_F(ScriptRun, AUsedUpScriptEndsTheRunAfterTenSecondsIdle) {
    // There is no end command, so the quit must come from the idle limit, and its reason is
    // ScriptIdle rather than ScriptEnded.
    load("key a");
    testing::internal::CaptureStderr();
    uint64_t start = clockMicros();
    runUntilQuit(20000);
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(program.quitted);
    EXPECT_EQ(program.quit, QuitReason::ScriptIdle);
    EXPECT_GE(clockMicros() - start, 10'000'000u);
    EXPECT_LE(clockMicros() - start, 10'100'000u);
    EXPECT_NE(said.find("Input script ended"), std::string::npos);
}

TEST_F(ScriptRun, SnapshotWritesAPictureRelativeToTheCurrentFolder) {
    ScratchFolder scratch("script");
    ASSERT_TRUE(scratch.ok());
    load("snapshot shot.png\nend");
    runUntilQuit(100);
    struct stat info;
    EXPECT_TRUE(stat("shot.png", &info) == 0 && info.st_size > 0);
}

TEST_F(ScriptRun, AFailedSnapshotIsReportedAndTheScriptGoesOn) {
    // The report must name the script line, and the key after the failure must still arrive.
    load("snapshot /nonexistent-folder/x.png\nkey a\nend");
    testing::internal::CaptureStderr();
    runUntilQuit(1000);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(program.quitted);
    EXPECT_EQ(program.keys.size(), 1u);
    EXPECT_NE(said.find("line 1"), std::string::npos);
}

}  // namespace script_test
}  // namespace platform
