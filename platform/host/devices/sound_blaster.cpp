/*
 * Answers port reads and writes as the card does and passes FM music calls to the OPL chip's
 * driver. Writes arrive in out(): FM ports select and set an OPL register, the reset port queues
 * 0xAA, and the command port either runs a command or gathers MIDI bytes until a whole message can
 * go to the host. Host MIDI input comes the other way through receive(), into the queue that
 * read() empties. Nothing answers until plugSoundBlaster has taken the address and IRQ from
 * BLASTER and registered the ports. One mutex guards the DSP queue and modes, and interrupts and
 * host sends wait until it is released.
 */
#include "platform/host/devices/sound_blaster.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/dos.h"
#include "platform/host/audio/mixer.h"
#include "platform/host/devices/fm_driver.h"
#include "platform/host/devices/opl_chip.h"
#include "platform/host/machine_internal.h"
#include "platform/host/midi_host/midi_host.h"
#include "platform/host/midi_host/midi_stream.h"
#include "platform/machine.h"
#include "platform/sb_fm_functions.h"

namespace platform {
namespace {

class SoundBlaster final : public PortHandler {
  public:
    uint16_t base = 0x220;
    int irq = 7;
    bool plugged = false;

    // read() only notes in rearm_ that input still waits. The interrupt is raised here, with lock_
    // free, because the mutex is not recursive and a handler reading a port from inside raiseIrq
    // would otherwise deadlock.
    uint8_t in(uint16_t port) override {
        uint8_t value = read(port);
        bool again;
        {
            std::lock_guard guard(lock_);
            again = rearm_;
            rearm_ = false;
        }
        if (again) raiseIrq(irq);
        return value;
    }

    uint8_t read(uint16_t port) {
        // With base 0x220, port 0x22A gives register 0x0A, but 0x388 gives 0x168, so the fixed FM
        // ports are tested by their full number.
        int reg = port - base;
        if (port == 0x388 || reg == 0x00 || reg == 0x08) return 0x00;  // OPL status: idle
        std::lock_guard guard(lock_);
        switch (reg) {
            case 0x0A: {
                if (data_.empty()) return 0xFF;
                uint8_t byte = data_.front();
                data_.pop_front();
                return byte;
            }
            case 0x0E:
                // Reading acknowledges the interrupt; one comes again while input waits.
                if (!data_.empty() && midiUart_) rearm_ = true;
                // Bit 7 says that a byte waits at register 0x0A; sbfmResetDsp polls for it.
                return data_.empty() ? 0x00 : 0x80;
            case 0x0C:
                return 0x00;  // never busy
            default:
                return 0xFF;
        }
    }

    void out(uint16_t port, uint8_t value) override {
        int reg = port - base;
        if (port == 0x388 || reg == 0x00 || reg == 0x08) {
            oplAddress_ = value;
            return;
        }
        if (port == 0x389 || reg == 0x01 || reg == 0x09) {
            // Lives until the return, so the register write falls within its lifetime.
            MixerChange change;
            oplChip().write(oplAddress_, value);
            return;
        }
        // Filled under the lock and sent after it, so a slow host send does not hold up receive().
        std::vector<uint8_t> message;
        {
            std::lock_guard guard(lock_);
            if (reg == 0x06) {
                // A reset is an odd value followed by an even one; an even value alone does
                // nothing. In UART mode each byte at the command port is MIDI data, so no command
                // can end that mode, only this reset or unplugReset().
                if (value & 1) {
                    resetting_ = true;
                } else if (resetting_) {
                    resetting_ = false;
                    midiUart_ = false;
                    data_.clear();
                    data_.push_back(0xAA);
                }
                return;
            }
            if (reg != 0x0C) return;
            // Tested before command(), so that after 0x38 a byte such as 0x34 is sent as data and
            // does not switch to UART mode. An incomplete message stays in out_ for the next byte.
            if (midiUart_ || midiOnce_) {
                midiOnce_ = false;
                if (out_.feed(value)) message = out_.message();
            } else {
                command(value);
            }
        }
        if (!message.empty()) midiHostSend(message.data(), message.size());
    }

    // A byte from the host's MIDI input: read data in MIDI UART mode, with an interrupt.
    void receive(uint8_t byte) {
        {
            std::lock_guard guard(lock_);
            // Outside UART mode, or with 1024 bytes unread, the byte is dropped and no interrupt
            // follows.
            if (!midiUart_ || data_.size() >= 1024) return;
            data_.push_back(byte);
        }
        raiseIrq(irq);
    }

    void unplugReset() {
        std::lock_guard guard(lock_);
        midiUart_ = midiOnce_ = resetting_ = false;
        data_.clear();
    }

  private:
    // Runs with lock_ already held by out(), so it must not take the lock itself.
    void command(uint8_t value) {
        switch (value) {
            case 0x34:
            case 0x35:
            case 0x36:
            case 0x37:
                midiUart_ = true;
                break;
            case 0x38:  // MIDI output, one byte
                midiOnce_ = true;
                break;
            // Queued major number first, so two reads of the data port return 4 and then 5.
            case 0xE1:  // DSP version 4.05
                data_.push_back(4);
                data_.push_back(5);
                break;
            default:
                break;
        }
    }

    std::mutex lock_;
    std::deque<uint8_t> data_;
    bool resetting_ = false;
    bool midiUart_ = false;
    bool midiOnce_ = false;
    // Set by a status read that leaves MIDI input waiting, and taken and cleared by in().
    bool rearm_ = false;
    // Shared by the three FM port pairs: a register selected at 0x388 can be written through base
    // + 1 or base + 9.
    uint8_t oplAddress_ = 0;
    MidiStream out_;
};

// Never deleted, so the pointer given to plugPorts stays valid until the process ends.
SoundBlaster& blaster() {
    static SoundBlaster* instance = new SoundBlaster;
    return *instance;
}

void blasterReceive(uint8_t byte) {
    blaster().receive(byte);
}

FmDriver& fmDriver() {
    static FmDriver* driver = new FmDriver(oplChip());
    return *driver;
}

// Conversion stops at the first character that is no hex digit, so "220 I7" yields 0x220. On
// failure value is left as it was.
bool hexField(const char* text, uint16_t& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 16);
    if (end == text || v < 0 || v > 0xFFFF) return false;
    value = static_cast<uint16_t>(v);
    return true;
}

bool decimalField(const char* text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || v < 0 || v > 15) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

// Null gives the defaults with valid false. "A220 I7 D1 T3" sets port 0x220 and irq 7; D1 is only
// checked, and T3 is passed over.
BlasterSettings parseBlasterValue(const char* value) {
    BlasterSettings settings;
    if (!value) return settings;
    bool haveA = false, haveI = false, haveD = false;
    for (const char* p = value; *p; ++p) {
        // A field starts at the beginning of the text or after a blank or tab, so the D in "A2D0"
        // is not taken for a DMA field.
        if (p != value && p[-1] != ' ' && p[-1] != '\t') continue;
        // Clearing bit 5 turns a lower-case letter into upper case: 'a' (0x61) becomes 'A' (0x41).
        char field = static_cast<char>(*p & ~0x20);
        int dma = 0;
        if (field == 'A') haveA = hexField(p + 1, settings.port);
        if (field == 'I') haveI = decimalField(p + 1, settings.irq);
        if (field == 'D') haveD = decimalField(p + 1, dma) && dma <= 7;
    }
    settings.valid = haveA && haveI && haveD;
    // The last copy of a repeated field decides. "A240 Axyz" leaves 0x240 in port but haveA false,
    // so the default has to be put back.
    if (!haveA) settings.port = 0x220;
    if (!haveI) settings.irq = 7;
    return settings;
}

// Unplugs first in either case, so a repeated call rereads BLASTER without registering twice. The
// address and IRQ are set before the ports and the receiver, which use them from the first access.
void plugSoundBlaster(bool present) {
    SoundBlaster& sb = blaster();
    unplugPorts(&sb);
    removeMidiReceiver(blasterReceive);
    sb.unplugReset();
    sb.plugged = present;
    if (!present) return;
    BlasterSettings settings = parseBlasterValue(dosGetEnv("BLASTER"));
    sb.base = settings.port;
    sb.irq = settings.irq;
    plugPorts(sb.base, 16, &sb);
    plugPorts(0x388, 2, &sb);
    addMidiReceiver(blasterReceive);
}

bool soundBlasterPresent() {
    return blaster().plugged;
}

int sbfmParseBlaster() {
    return parseBlasterValue(dosGetEnv("BLASTER")).valid ? 0 : 1;
}

// Works through the ports as a program would: writing 1 and then 0 queues 0xAA, which the first
// turn of the loop finds. Gives up after 1000 polls.
bool sbfmResetDsp() {
    uint16_t base = parseBlasterValue(dosGetEnv("BLASTER")).port;
    outPort(base + 6, 1);
    outPort(base + 6, 0);
    for (int i = 0; i < 1000; ++i) {
        if ((inPort(base + 0x0E) & 0x80) && inPort(base + 0x0A) == 0xAA) return true;
    }
    return false;
}

int sbfmDetect() {
    return soundBlasterPresent() ? 2 : 0;
}

void sbfmInit() {
    fmDriver().init();
}

void sbfmSetInstruments(const uint8_t* bank) {
    fmDriver().setInstruments(bank);
}

void sbfmReset() {
    fmDriver().reset();
}

namespace {
std::atomic<void (*)(uint8_t, uint8_t, uint8_t)> eventObserver{nullptr};
}  // namespace

void setSbfmEventObserver(void (*observer)(uint8_t status, uint8_t data1, uint8_t data2)) {
    eventObserver = observer;
}

void sbfmEvent(uint8_t status, uint8_t data1, uint8_t data2) {
    if (!soundBlasterPresent()) return;
    // Loaded once into a local, so clearing the observer from another thread between test and call
    // cannot lead to a null call.
    if (auto observer = eventObserver.load()) observer(status, data1, data2);
    fmDriver().event(status, data1, data2);
}

}  // namespace platform
