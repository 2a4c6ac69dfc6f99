/*
 * Answers a MIDI driver's interrupt: service() checks the signature, picks the function, and
 * passes sent bytes through one shared stream so that only whole messages reach the host. The
 * stream keeps its place between calls, so a message may be split over several.
 */
#include "platform/host/devices/vmp.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/host/midi_host/midi_host.h"
#include "platform/host/midi_host/midi_stream.h"
#include "platform/machine.h"

namespace platform {
namespace {

std::atomic<bool> installed{false};
std::mutex streamLock;
MidiStream stream;

void service(Registers& regs) {
    // Other calls return with their registers untouched. AX = 0x564D with BX = 0xC10C passes and
    // selects function 0x0C.
    if (regs.ax != 0x564D || (regs.bx >> 8) != 0xC1) return;
    int function = regs.bx & 0xFF;
    switch (function) {
        case 0x11:  // open
            regs.ax = 0;
            break;
        case 0x01:  // timing set-up (BP): nothing to do
        case 0x02:  // close
            break;
        case 0x0D: {  // status record: ready
            if (regs.esSi) {
                std::memset(regs.esSi, 0, 10);
                static_cast<uint8_t*>(regs.esSi)[0] = 1;
            }
            break;
        }
        case 0x0C: {  // send CX bytes at ES:SI
            const auto* bytes = static_cast<const uint8_t*>(regs.esSi);
            // A null pointer or a zero count sends nothing.
            for (uint16_t i = 0; bytes && i < regs.cx; ++i) {
                std::vector<uint8_t> message;
                {
                    // Released before each send, so the host call never runs under the lock.
                    std::lock_guard guard(streamLock);
                    if (stream.feed(bytes[i])) message = stream.message();
                }
                if (!message.empty()) midiHostSend(message.data(), message.size());
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

void installVmp(bool present) {
    installed = present;
    FarVector vector;
    if (present) vector.service = service;
    setVector(0x7F, vector);
}

bool vmpInstalled() {
    return installed;
}

}  // namespace platform
