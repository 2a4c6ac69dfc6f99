// Running an input script inside the event pump. Each action waits until the program has
// taken what the one before gave it: a key until the key buffer is empty again, a mouse
// change until the program has read the mouse at least once, a wait until the clock has
// moved on. So a click is a press and a release in separate polls, and keys arrive in order
// one at a time, as typed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host/bios_internal.h"
#include "platform/host/clock_internal.h"
#include "platform/host/host_input.h"
#include "platform/host/keymap.h"
#include "platform/host/midi_host/midi_host.h"
#include "platform/host/mouse_internal.h"
#include "platform/host/script_internal.h"
#include "platform/machine_settings.h"
#include "platform/mouse.h"
#include "platform/script.h"

namespace platform {
namespace {

constexpr uint64_t kIdleQuitMicros = 10'000'000;

struct Runner {
    bool loaded = false;
    bool finished = false;
    std::vector<ScriptAction> actions;
    std::size_t next = 0;
    bool keyInFlight = false;
    bool waitingForPoll = false;
    uint64_t pollMark = 0;
    uint64_t waitUntil = 0;
    bool idleStarted = false;
    uint64_t idleSince = 0;
    uint8_t heldBits = 0;
    bool running = false;
};

Runner runner;

// True when the action before has been taken up by the program.
bool previousActionDone(Runner& r) {
    if (r.keyInFlight) {
        if (biosKeysWaiting() > 0) return false;
        r.keyInFlight = false;
        biosSetScriptShift(r.heldBits);
    }
    if (r.waitingForPoll) {
        if (mouseIsPresent() && mouseStatusPolls() <= r.pollMark) return false;
        r.waitingForPoll = false;
    }
    if (r.waitUntil != 0) {
        if (clockMicros() < r.waitUntil) return false;
        r.waitUntil = 0;
    }
    return true;
}

void checkIdle(Runner& r) {
    uint64_t now = clockMicros();
    if (!r.idleStarted || biosKeysWaiting() > 0) {
        r.idleStarted = true;
        r.idleSince = now;
        return;
    }
    if (now - r.idleSince < kIdleQuitMicros) return;
    std::fputs("Input script ended; shutting down after 10 s idle.\n", stderr);
    r.finished = true;
    hostRequestQuit(QuitReason::ScriptIdle);
}

// Runs one action; false when the runner must wait for the program before the next.
bool perform(Runner& r, const ScriptAction& a) {
    switch (a.kind) {
        case ScriptAction::Kind::Key: {
            uint8_t shift = static_cast<uint8_t>(r.heldBits | a.shiftBits);
            biosSetScriptShift(shift);
            BiosKey key = a.key;
            // Held modifiers change the key as on the keyboard (hold Ctrl, key F1 is
            // Ctrl+F1); a combination the BIOS has no code for types nothing.
            if (a.hasPcKey && !biosKeyFor(a.pcKey, shift | biosShiftState(), key)) {
                r.keyInFlight = true;
                return false;
            }
            if (key.scanCode == 0x52 && key.character == 0) biosToggleInsert();
            biosPushKey(key.character, key.scanCode);
            r.keyInFlight = true;
            return false;
        }
        case ScriptAction::Kind::Hold:
            r.heldBits |= a.shiftBits;
            biosSetScriptShift(r.heldBits);
            return true;
        case ScriptAction::Kind::Release:
            r.heldBits &= static_cast<uint8_t>(~a.shiftBits);
            biosSetScriptShift(r.heldBits);
            return true;
        case ScriptAction::Kind::Mouse: {
            mouseHostMove(a.x, a.y);
            int buttons = mouseHostButtonState();
            buttons = a.setButtons ? (buttons | a.buttonMask) : (buttons & ~a.buttonMask);
            mouseHostButtons(buttons);
            r.waitingForPoll = true;
            r.pollMark = mouseStatusPolls();
            return false;
        }
        case ScriptAction::Kind::Wait:
            r.waitUntil = clockMicros() + a.ms * 1000;
            if (r.waitUntil == 0) r.waitUntil = 1;
            return false;
        case ScriptAction::Kind::Snapshot:
            if (!writeSnapshot(a.file.c_str())) {
                std::fprintf(stderr, "Input script line %d: cannot write snapshot %s\n", a.line,
                             a.file.c_str());
            }
            return true;
        case ScriptAction::Kind::Midi:
            // As if a keyboard on the MIDI input had sent them (loopback or a real host).
            if (midiHostPresent()) midiHostReceive(a.bytes.data(), a.bytes.size());
            return true;
        case ScriptAction::Kind::End:
            r.finished = true;
            hostRequestQuit(QuitReason::ScriptEnded);
            return false;
    }
    return true;
}

}  // namespace

bool loadScript(const std::string& text, std::string& error) {
    std::vector<ScriptAction> actions;
    runner = Runner{};
    biosSetScriptShift(0);
    if (!parseScript(text, actions, error)) return false;
    runner.actions = std::move(actions);
    runner.loaded = true;
    return true;
}

bool loadScriptFromEnvironment() {
    const std::string setting = machineSettings().script;
    const char* path = setting.c_str();
    if (!*path) return true;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "KORVA_SCRIPT %s: %s; running without a script.\n", path,
                     std::strerror(errno));
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string error;
    if (!loadScript(text.str(), error)) {
        std::fprintf(stderr, "KORVA_SCRIPT %s: %s; running without a script.\n", path,
                     error.c_str());
        return false;
    }
    return true;
}

bool scriptActive() {
    return runner.loaded && !runner.finished;
}

void runScript() {
    Runner& r = runner;
    if (!r.loaded || r.finished || r.running) return;
    r.running = true;
    while (!r.finished && previousActionDone(r)) {
        if (r.next >= r.actions.size()) {
            checkIdle(r);
            break;
        }
        if (!perform(r, r.actions[r.next++])) {
            // A key stays one per pump; the other waits are checked again at once.
            if (r.keyInFlight) break;
        }
    }
    r.running = false;
    // Waiting loops sleep until the script's next step is due: a wait's end, the idle check,
    // or soon while the program has yet to take a key or a mouse change.
    if (r.finished) return;
    uint64_t wakeAt = clockMicros() + 1000;
    if (!r.keyInFlight && !r.waitingForPoll) {
        if (r.waitUntil != 0) {
            wakeAt = r.waitUntil;
        } else if (r.next >= r.actions.size() && r.idleStarted) {
            wakeAt = r.idleSince + kIdleQuitMicros;
        }
    }
    clockWakeBy(wakeAt);
}

}  // namespace platform
