/*
 * Acts as a resident MIDI driver that programs call through an interrupt vector. entry() picks the
 * function; MIDI bytes gather in a stream until a message is whole, which is then logged and
 * played. Host input takes the opposite way, through ultramidReceive to the program's callback,
 * which can be set only while the driver is open. installUltramid starts from a closed state and
 * sets or empties the vector.
 */
#include "platform/host/devices/ultramid.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/clock.h"
#include "platform/host/devices/wavetable_synth.h"
#include "platform/host/midi_host/midi_host.h"
#include "platform/host/midi_host/midi_log.h"
#include "platform/host/midi_host/midi_stream.h"
#include "platform/machine.h"

namespace platform {
namespace {

struct Ultramid {
    std::mutex lock;
    uint8_t segment[0x110] = {};
    std::string soundFont;
    bool installed = false;
    bool open = false;
    std::atomic<FarCallback> callback{nullptr};
    MidiStream stream;
};

Ultramid& driver() {
    static Ultramid* instance = [] {
        auto* u = new Ultramid;
        // Eight letters without a terminator fill 0x103 to 0x10A, inside the 0x110 bytes.
        std::memcpy(u->segment + 0x103, "ULTRAMID", 8);
        return u;
    }();
    return *instance;
}

void ultramidReceive(uint8_t byte) {
    // One atomic load, so a concurrent close cannot null the pointer between test and call. No
    // lock is held, so the callback may call entry() itself.
    if (FarCallback callback = driver().callback.load()) callback(0, byte);
}

void sendByte(uint8_t byte) {
    Ultramid& u = driver();
    std::vector<uint8_t> message;
    {
        // Covers only the assembling of the message; logging and playing work on a copy after
        // release.
        std::lock_guard guard(u.lock);
        if (!u.stream.feed(byte)) return;
        message = u.stream.message();
    }
    midiLogMessage(message.data(), message.size(), eventMicros());
    wavetableSynth().message(message.data(), message.size());
}

void entry(Registers& regs) {
    Ultramid& u = driver();
    uint16_t function = regs.ax;
    // Zero means success, so the function number is saved first and only failing cases change AX
    // again.
    regs.ax = 0;
    switch (function) {
        case 26: {  // open
            std::lock_guard guard(u.lock);
            u.open = wavetableSynth().open(u.soundFont);
            if (!u.open) regs.ax = 1;
            break;
        }
        case 27: {  // close
            // Cleared before waiting for the lock, so input stops at once. The synthesiser stays
            // loaded and is only silenced, ready for the next open.
            u.callback = nullptr;
            std::lock_guard guard(u.lock);
            u.open = false;
            wavetableSynth().allSoundOff();
            break;
        }
        case 28: {  // input callback (null removes it)
            std::lock_guard guard(u.lock);
            if (!u.open) {
                regs.ax = 1;
                break;
            }
            u.callback = regs.esDiRoutine;
            break;
        }
        case 16:  // one MIDI byte
            sendByte(static_cast<uint8_t>(regs.cx));
            break;
        case 12:  // prepare a program or drum sound: the SoundFont holds them all
        case 10:  // announce a block of MIDI data
        case 14:  // blocks announced
            break;
        case 18: {  // silence
            {
                std::lock_guard guard(u.lock);
                // Drops a half-received message, so the next bytes are not joined to it.
                u.stream = MidiStream{};
            }
            wavetableSynth().releaseAll();
            break;
        }
        default:
            regs.ax = 0xFFFF;
            break;
    }
}

}  // namespace

void installUltramid(bool present, const std::string& soundFont) {
    Ultramid& u = driver();
    // Host input is cut off before the state changes, and the vector is set last, when the state
    // is ready for calls. With present false the vector stays empty, which removes the entry.
    removeMidiReceiver(ultramidReceive);
    u.callback = nullptr;
    {
        std::lock_guard guard(u.lock);
        u.open = false;
        u.soundFont = soundFont;
        u.installed = present;
        u.stream = MidiStream{};
    }
    FarVector vector;
    if (present) {
        vector.service = entry;
        vector.segment = u.segment;
        vector.segmentSize = sizeof u.segment;
        addMidiReceiver(ultramidReceive);
    }
    setVector(kUltramidVector, vector);
}

bool ultramidInstalled() {
    return driver().installed;
}

}  // namespace platform
