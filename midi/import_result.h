// Results of reading and importing a MIDI file, each with the message the import shows.
#pragma once

#include <cstdint>

enum ImportResult : uint16_t {
    kImportOk = 0,
    kImportAborted = 1,
    kImportNoMemory = 2,
    kImportBadHeader = 3,
    kImportBadFormat = 4,
    kImportNoTracks = 5,
    kImportTimeCode = 6,
    kImportReadError = 7,
    kImportTooLarge = 8,
};

const char* importResultMessage(uint16_t result);
