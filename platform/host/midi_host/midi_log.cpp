/*
 * Collects MIDI messages in memory and turns them into a Standard MIDI File when the log is
 * closed. Opening checks that the file can be written and notes the start time; each message is
 * then kept with its own time stamp until closing converts the stamps to tick differences. One
 * lock guards the state, and messages that arrive while no log is open are dropped.
 */
#include "platform/host/midi_host/midi_log.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/smf.h"

namespace platform {
namespace {

struct LoggedMessage {
    uint64_t micros;
    std::vector<uint8_t> bytes;
};

struct MidiLog {
    std::mutex lock;
    bool open = false;
    std::string path;
    uint64_t startMicros = 0;
    std::vector<LoggedMessage> messages;
};

MidiLog& midiLog() {
    static MidiLog* log = new MidiLog;
    return *log;
}

void putVariable(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[smf::kMaxQuantityBytes];
    out.insert(out.end(), bytes, smf::putQuantity(bytes, value));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    out.insert(out.end(), bytes, smf::putBig(bytes, value, 4));
}

}  // namespace

bool openMidiLog(const std::string& path) {
    // The file is written at the end; find out now whether it can be.
    std::string temporary = path + ".tmp";
    // Probing the temporary name leaves a file already at the target path untouched.
    std::FILE* probe = std::fopen(temporary.c_str(), "wb");
    if (!probe) return false;
    std::fclose(probe);
    std::remove(temporary.c_str());
    MidiLog& log = midiLog();
    std::lock_guard guard(log.lock);
    log.open = true;
    log.path = path;
    log.startMicros = clockMicros();
    log.messages.clear();
    return true;
}

void midiLogMessage(const uint8_t* bytes, std::size_t count, uint64_t micros) {
    MidiLog& log = midiLog();
    if (count == 0 || bytes[0] >= 0xF8) return;  // real-time bytes do not go to files
    std::lock_guard guard(log.lock);
    if (!log.open) return;
    log.messages.push_back({micros, std::vector<uint8_t>(bytes, bytes + count)});
}

bool closeMidiLog() {
    MidiLog& log = midiLog();
    std::lock_guard guard(log.lock);
    if (!log.open) return true;
    log.open = false;
    std::vector<uint8_t> track;
    // Tempo: one quarter a second with 1000 ticks a quarter, so a tick is a millisecond.
    const uint8_t tempo[] = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};
    track.insert(track.end(), tempo, tempo + sizeof tempo);
    uint64_t lastMillis = 0;
    for (const LoggedMessage& m : log.messages) {
        uint64_t since = m.micros > log.startMicros ? m.micros - log.startMicros : 0;
        // Rounds the time since the start, not each difference, so rounding errors do not add up:
        // 1,499 microseconds give 1 ms and 1,500 give 2.
        uint64_t millis = (since + 500) / 1000;
        // A stamp earlier than the one before it would make the unsigned difference wrap; it gets
        // a difference of 0 instead.
        if (millis < lastMillis) millis = lastMillis;
        putVariable(track, static_cast<uint32_t>(millis - lastMillis));
        lastMillis = millis;
        // For example, F0 7E 7F F7 is stored as F0 03 7E 7F F7: the length counts the bytes after
        // it, the closing F7 included.
        if (m.bytes[0] == 0xF0) {  // system exclusive: F0, length, the rest
            track.push_back(0xF0);
            putVariable(track, static_cast<uint32_t>(m.bytes.size() - 1));
            track.insert(track.end(), m.bytes.begin() + 1, m.bytes.end());
        } else {
            track.insert(track.end(), m.bytes.begin(), m.bytes.end());
        }
    }
    const uint8_t end[] = {0x00, 0xFF, 0x2F, 0x00};
    track.insert(track.end(), end, end + sizeof end);
    // Header length 6, format 0, one track, and 0x03E8 = 1000 ticks a quarter to match the tempo
    // above.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                 0,   0,   1,   0x03, 0xE8, 'M', 'T', 'r', 'k'};
    put32(file, static_cast<uint32_t>(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    log.messages.clear();

    std::string temporary = log.path + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose stands first so that it runs even after a short write; it also reports buffered data
    // that could not be written.
    ok = std::fclose(out) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), log.path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace platform
