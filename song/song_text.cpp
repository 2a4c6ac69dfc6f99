/*
 * Prints a song or buffer as nested lines: the settings, then each measure with its columns and
 * their notes. Numbers go through appendf and free text through appendQuoted, so the fixed line
 * buffer never has to hold a lyric or a label. Measures count from 1, and columns start again at 1
 * in each measure.
 */
#include "song/song_text.h"

#include <cstdio>

#include "platform/code_page.h"

namespace {

void appendQuoted(std::string& out, const char* text) {
    out += '"';
    for (const char* p = text; *p != '\0'; ++p) {
        // Read as unsigned, since codes from 128 up would be negative where char is signed and
        // pass for control characters.
        auto byte = static_cast<unsigned char>(*p);
        if (byte < 32 || byte == 127) {  // keeps one line per item
            // Room for four characters and the zero: a tab becomes \x09.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
            continue;
        }
        if (*p == '"' || *p == '\\') out += '\\';
        platform::appendUtf8(out, platform::unicodeFromCp437(byte));  // text for Linux
    }
    out += '"';
}

// Text beyond 255 characters is cut, so only fixed words and numbers belong here. Small integer
// types reach snprintf promoted to int, which is why %d fits them.
void appendf(std::string& out, const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
}

}  // namespace

std::string songText(const SongSettings& settings, int textMode,
                     const FarListOf<Measure>& measures) {
    std::string out;
    const SongSettings& s = settings;
    appendf(out,
            "song tempo %d treble-channel %d bass-channel %d treble-volume %d bass-volume %d "
            "treble-instrument %d bass-instrument %d text-mode %d measures %d\n",
            s.tempo, s.trebleChannel, s.bassChannel, s.trebleVolume, s.bassVolume,
            s.trebleInstrument, s.bassInstrument, textMode, static_cast<int>(measures.count));
    int measureNumber = 0;
    measures.forEach([&](const Measure* measure) {
        appendf(out, "measure %d key %d time %d/%d bar %d score %d lyric ", ++measureNumber,
                measure->key, measure->timeNumerator, measure->timeDenominator, measure->barType,
                measure->score);
        appendQuoted(out, measure->lyric.text());
        out += '\n';
        int columnNumber = 0;
        measure->columns.forEach([&](const Column* column) {
            appendf(out, "  column %d chord ", ++columnNumber);
            appendQuoted(out, column->label.text());
            appendf(out, " flags %d\n", column->flags);
            for (int clef = 0; clef < kClefCount; ++clef) {
                column->notes[clef].forEach([&](const Note* note) {
                    appendf(out,
                            "    %s pitch %d step %d accidental %d octave %d duration %d "
                            "finger %d tie %d\n",
                            clef == kTreble ? "treble" : "bass", note->pitch, note->step,
                            note->accidental, note->octave, note->duration, note->finger(),
                            note->tie() ? 1 : 0);
                });
            }
        });
    });
    return out;
}
