// The shell's global state: how far start-up got and what the command line chose.
#pragma once

#include <cstdint>

// The last start-up stage entered (0..5); the shut-down undoes the stages from here down.
extern int16_t startupPhase;

// 0 detect, 1 quiet, 2 PC speaker, 3 MPU-401, 4 Sound Blaster, 5 Sound Blaster AWE32,
// 6 UltraSound driver, 7 Voyetra VMP driver; after opening, the device in use.
extern int16_t soundDeviceCode;
extern int16_t mpuIrq;   // 0: the default, 2
extern int16_t mpuPort;  // 0: the default, 330h

// The program's closing line.
extern const char* const closingLine;

#include "song/config_file.h"

// The global settings kept in "KORVA.CFG".
extern GlobalConfig globalConfig;
