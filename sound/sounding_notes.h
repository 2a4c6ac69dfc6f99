// Per key, the note-on status byte that started a note still sounding (0: none). The Sound
// Blaster keeps its synthesiser's notes here, the UltraSound the notes held on its input.
#pragma once

#include <cstdint>

extern uint16_t soundingNotes[128];
