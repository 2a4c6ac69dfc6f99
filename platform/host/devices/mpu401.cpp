/*
 * Bridges two I/O ports to the host's MIDI. Bytes the program writes to the data port are gathered
 * by a MidiStream and sent on as whole messages, while bytes from the host wait in data_ and raise
 * the IRQ. MIDI passes in either direction only after command 0x3F has turned UART mode on. lock_
 * guards the mode, the queue and the stream, and is released before raiseIrq or midiHostSend runs,
 * as the mutex is not recursive and a call back into the ports on the same thread would block.
 */
#include "platform/host/devices/mpu401.h"

#include <deque>
#include <mutex>
#include <vector>

#include "platform/host/machine_internal.h"
#include "platform/host/midi_host/midi_host.h"
#include "platform/host/midi_host/midi_stream.h"
#include "platform/machine.h"

namespace platform {
namespace {

constexpr uint8_t kAcknowledge = 0xFE;

class Mpu401 final : public PortHandler {
  public:
    uint16_t base = 0x330;
    int irq = 2;
    bool plugged = false;

    uint8_t in(uint16_t port) override {
        uint8_t byte;
        bool more;
        {
            std::lock_guard guard(lock_);
            if (port == base + 1) {
                // Bit 6 clear: ready to take a byte. Bit 7 clear: a byte is waiting.
                return data_.empty() ? 0x80 : 0x00;
            }
            // Reading with nothing waiting gives 0xFF at once instead of blocking.
            if (data_.empty()) return 0xFF;
            byte = data_.front();
            data_.pop_front();
            // Command acknowledges read outside UART mode raise no further interrupt.
            more = uart_ && !data_.empty();
        }
        // The interrupt line stays up while input is waiting.
        if (more) raiseIrq(irq);
        return byte;
    }

    void out(uint16_t port, uint8_t value) override {
        std::vector<uint8_t> message;
        {
            std::lock_guard guard(lock_);
            if (port == base + 1) {
                command(value);
                return;
            }
            // Outside UART mode data bytes are dropped without reaching the stream.
            if (uart_ && out_.feed(value)) message = out_.message();
        }
        if (!message.empty()) midiHostSend(message.data(), message.size());
    }

    void receive(uint8_t byte) {
        {
            std::lock_guard guard(lock_);
            // With 1024 bytes unread the new byte is dropped and the older ones keep their order.
            if (!uart_ || data_.size() >= 1024) return;
            data_.push_back(byte);
        }
        raiseIrq(irq);
    }

    void powerOn() {
        std::lock_guard guard(lock_);
        uart_ = false;
        data_.clear();
        out_ = MidiStream{};
    }

  private:
    // Runs with lock_ already held by out(). Outside UART mode every command is acknowledged,
    // known or not, and the program finds the 0xFE by polling, as no interrupt is raised for it.
    void command(uint8_t value) {
        if (uart_) {
            // In UART mode only a reset is understood; it returns to the intelligent mode
            // without an acknowledge.
            if (value == 0xFF) uart_ = false;
            return;
        }
        if (value == 0x3F) uart_ = true;
        data_.push_back(kAcknowledge);
    }

    std::mutex lock_;
    std::deque<uint8_t> data_;
    bool uart_ = false;
    MidiStream out_;
};

Mpu401& mpuCard() {
    // Allocated and not destroyed at exit, so a late MIDI byte or port access still finds the
    // card.
    static Mpu401* instance = new Mpu401;
    return *instance;
}

void mpuReceive(uint8_t byte) {
    mpuCard().receive(byte);
}

}  // namespace

void plugMpu401(bool present) {
    Mpu401& mpu = mpuCard();
    // Taking the card out first lets this run again on a plugged card without registering it
    // twice.
    unplugPorts(&mpu);
    removeMidiReceiver(mpuReceive);
    mpu.powerOn();
    mpu.plugged = present;
    if (!present) return;
    plugPorts(mpu.base, 2, &mpu);
    addMidiReceiver(mpuReceive);
}

bool mpu401Present() {
    return mpuCard().plugged;
}

void setMpu401Resources(uint16_t port, int irq) {
    ensureMachine();
    Mpu401& mpu = mpuCard();
    mpu.base = port == 0 ? 0x330 : port;
    mpu.irq = irq == 0 ? 2 : irq;
    // Plugging again moves the ports to the new base; it also leaves UART mode and discards
    // waiting bytes.
    if (mpu.plugged) plugMpu401(true);
}

}  // namespace platform
