// The Sound Blaster's FM-music functions, as a program linked with them calls them: the
// BLASTER check, DSP reset and hardware detection, and the FM driver's functions.
#pragma once

#include <cstdint>

namespace platform {

// 0 when the BLASTER variable holds valid A, I and D fields.
int sbfmParseBlaster();
// Resets the DSP at the BLASTER address; true when it answers AAh.
bool sbfmResetDsp();
// Hardware bits: 2 = FM synthesiser present.
int sbfmDetect();
// Driver function 0 (initialise), 1 (take the 128 x 16-byte instrument bank), 2 (reset).
void sbfmInit();
void sbfmSetInstruments(const uint8_t* bank);
void sbfmReset();
// The MIDI-like event entry: note on/off, program change, controller.
void sbfmEvent(uint8_t status, uint8_t data1, uint8_t data2);

// Tests: sees every event the FM functions are given.
void setSbfmEventObserver(void (*observer)(uint8_t status, uint8_t data1, uint8_t data2));

}  // namespace platform
