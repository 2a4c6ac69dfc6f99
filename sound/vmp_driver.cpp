/*
 * Sends MIDI messages through a resident driver by software interrupt, each request carrying a
 * fixed AX and BH and the function number in BL. Initialisation checks that the vector is in use,
 * that the driver answers and that it reports itself ready, and fills the send slot only when all
 * three hold.
 */
#include "sound/vmp_driver.h"

#include <cstdint>

#include "platform/machine.h"
#include "platform/midi_status.h"

namespace {

constexpr int kVmpVector = 0x7F;

platform::Registers vmpRegisters(uint8_t function) {
    platform::Registers regs;
    regs.ax = 0x564D;
    regs.bx = static_cast<uint16_t>(0xC100 | function);
    return regs;
}

void vmpSendMidi(int16_t status, int16_t data1, int16_t data2) {
    uint8_t message[3] = {static_cast<uint8_t>(status), static_cast<uint8_t>(data1),
                          static_cast<uint8_t>(data2)};
    platform::Registers regs = vmpRegisters(0x0C);
    regs.esSi = message;
    // The array always has three bytes; the count keeps the unused one of a program change or
    // channel pressure from being sent.
    regs.cx = oneDataByte(status) ? 2 : 3;
    regs.bp = 0;
    platform::callInterrupt(kVmpVector, regs);
}

}  // namespace

bool initVmp(SoundDriver& driver) {
    if (platform::getVector(kVmpVector).isNull()) return false;
    platform::Registers regs = vmpRegisters(0x11);
    platform::callInterrupt(kVmpVector, regs);
    if (regs.ax != 0) return false;
    regs = vmpRegisters(0x01);
    regs.bp = 0x26D8;
    platform::callInterrupt(kVmpVector, regs);
    // Zeroed first, so that a buffer the driver leaves untouched reads as not ready.
    uint8_t status[10] = {};
    regs = vmpRegisters(0x0D);
    regs.esSi = status;
    platform::callInterrupt(kVmpVector, regs);
    if (status[0] != 1) {
        if (driver.reportError) driver.reportError("Cannot open VMP driver");
        return false;
    }
    driver.sendMidi = vmpSendMidi;
    return true;
}

void closeVmp() {
    platform::Registers regs = vmpRegisters(0x02);
    platform::callInterrupt(kVmpVector, regs);
}
