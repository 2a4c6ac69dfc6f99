/*
 * Turns a recorded MIDI log into timed channel messages for the playback tests. runOnLoopback runs
 * the program and hands its log to readMidiLog, which loads the whole file and walks one track's
 * events with a Reader. Delta times add up to a tick count, and the running status carries over
 * between events.
 */
#include "tests/playback/midi_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/program/run_korva.h"

namespace {

// Milliseconds per tick, from the header's division and the track's tempo.
struct Reader {
    std::vector<uint8_t> bytes;
    std::size_t at = 0;

    bool has(std::size_t n) const { return at + n <= bytes.size(); }
    // Seven bits a byte, a set high bit meaning more follow, at most four bytes: 83 60 gives 3 *
    // 128 + 96 = 480.
    uint32_t quantity() {
        uint32_t value = 0;
        for (int i = 0; i < 4 && has(1); ++i) {
            const uint8_t byte = bytes[at++];
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0) break;
        }
        return value;
    }
    uint32_t big(int n) {
        uint32_t value = 0;
        for (int i = 0; i < n && has(1); ++i) value = value << 8 | bytes[at++];
        return value;
    }
};

}  // namespace

std::vector<LoggedMessage> readMidiLog(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    Reader r{std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {})};
    std::vector<LoggedMessage> messages;
    if (!r.has(22) || std::string(r.bytes.begin(), r.bytes.begin() + 4) != "MThd") return messages;
    // Bytes 12 and 13 hold the division; the track's own 8-byte header ends at 22, where the first
    // delta time stands.
    r.at = 12;
    const double division = r.big(2);
    r.at = 22;
    double microsPerQuarter = 500000.0;
    double ticks = 0;
    uint8_t running = 0;
    while (r.has(1)) {
        ticks += r.quantity();
        if (!r.has(1)) break;
        uint8_t status = r.bytes[r.at];
        if (status == 0xFF) {
            r.at++;
            const uint8_t type = r.big(1);
            const uint32_t length = r.quantity();
            if (type == 0x2F) break;
            if (type == 0x51 && length == 3) {
                // Reading the three bytes already moves past the payload, so the skip below must
                // not run too.
                microsPerQuarter = r.big(3);
                continue;
            }
            r.at += length;
            continue;
        }
        if (status & 0x80) {
            r.at++;
            running = status;
        } else {
            // This byte is already the first data byte, so the position stays on it.
            status = running;
        }
        // Tick 48 at division 96 and the default tempo gives 250 ms; adding 0.5 rounds to the
        // nearest.
        LoggedMessage m;
        // The log keeps one tempo from its start, so ticks convert at one rate.
        m.ms = static_cast<uint32_t>(ticks * microsPerQuarter / division / 1000.0 + 0.5);
        m.status = status;
        m.data1 = static_cast<uint8_t>(r.big(1));
        // Program change and channel pressure carry one data byte; reading a second would eat the
        // next delta time.
        if ((status & 0xF0) != 0xC0 && (status & 0xF0) != 0xD0)
            m.data2 = static_cast<uint8_t>(r.big(1));
        messages.push_back(m);
    }
    return messages;
}

std::vector<LoggedMessage> noteOns(const std::vector<LoggedMessage>& log) {
    std::vector<LoggedMessage> ons;
    for (const LoggedMessage& m : log)
        if (m.isNoteOn()) ons.push_back(m);
    return ons;
}

std::vector<LoggedMessage> runOnLoopback(KorvaRunner& korva, const std::string& script) {
    const KorvaRun run =
        korva.run({"-mpu"}, script, {"KORVA_MIDI=loop", "KORVA_MIDI_LOG=sent.mid"});
    // Not fatal, so the log is still read and returned after a failed run.
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("MPU401 found...\n"), std::string::npos) << run.output;
    return readMidiLog(korva.folder() / "sent.mid");
}
