/*
 * Looks up the text for an import result by its number, so the texts must follow ImportResult's
 * order.
 */
#include "midi/import_result.h"

#include "core/hooks.h"

const char* importResultMessage(uint16_t result) {
    static const char* const messages[] = {
        "Import OK",
        "Import aborted",
        kNotEnoughMemory,
        "Invalid MIDI file header",
        "MIDI file format not supported",
        "MIDI file has no tracks",
        "SYMPTE or MIDI time code not supported",
        "Read error. Corrupt MIDI file ?",
        "MIDI file is too large",
    };
    // A number past the table gets the read error text.
    return result < sizeof messages / sizeof messages[0] ? messages[result] : messages[7];
}
