/*
 * Turns single MIDI bytes into whole messages by gathering them in pending_ and copying them to
 * message_ once the count that midiDataLength gives for the status byte is reached; system
 * exclusive runs to F7 instead.
 */
#include "platform/host/midi_host/midi_stream.h"

#include "platform/midi_status.h"

namespace platform {

int midiDataLength(uint8_t status) {
    switch (statusKind(status)) {
        case kProgramChange:
        case kChannelPressure:
            return 1;
        case kSystemExclusive:
            break;
        default:
            return 2;
    }
    switch (status) {
        case 0xF1:
        case 0xF3:
            return 1;
        case 0xF2:
            return 2;
        default:
            return 0;
    }
}

bool MidiStream::feed(uint8_t byte) {
    if (byte >= 0xF8) {  // real time: a message of its own, anywhere
        // pending_ is left alone, so an interrupted message goes on with the next byte.
        message_.assign(1, byte);
        return true;
    }
    if (inSysEx_) {
        if (byte < 0x80 || byte == 0xF7) {
            pending_.push_back(byte);
            if (byte != 0xF7) return false;
            inSysEx_ = false;
            message_ = pending_;
            pending_.clear();
            return true;
        }
        inSysEx_ = false;  // a status byte ends a broken system exclusive
        pending_.clear();
    }
    if (byte == 0xF0) {
        inSysEx_ = true;
        runningStatus_ = 0;
        pending_.assign(1, byte);
        return false;
    }
    if (byte >= 0x80) {
        // Only channel statuses (80 to EF) are kept as running status; F1 to F7 cancel it.
        runningStatus_ = byte < 0xF0 ? byte : 0;
        pending_.assign(1, byte);
        if (midiDataLength(byte) == 0) {
            message_ = pending_;
            pending_.clear();
            // An F7 outside a system exclusive ends nothing, so it is not reported as a message.
            return byte != 0xF7;
        }
        return false;
    }
    if (pending_.empty()) {
        if (runningStatus_ == 0) return false;  // stray data byte
        // After 0x90, 60, 1 the data byte 62 starts a new message as 0x90, 62, and the next data
        // byte completes it.
        pending_.assign(1, runningStatus_);
    }
    pending_.push_back(byte);
    if (static_cast<int>(pending_.size()) - 1 < midiDataLength(pending_[0])) return false;
    message_ = pending_;
    pending_.clear();
    return true;
}

}  // namespace platform
