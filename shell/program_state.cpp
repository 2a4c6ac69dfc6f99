#include "shell/program_state.h"

int16_t startupPhase = 0;
int16_t soundDeviceCode = 0;
int16_t mpuIrq = 0;
int16_t mpuPort = 0;

const char* const soundDeviceNames[8] = {
    "Undefined",     "Quiet mode",          "PC speaker",        "MPU401",
    "Sound Blaster", "Sound Blaster AWE32", "UltraSound driver", "Voyetra VMP driver",
};

const char* const closingLine =
    "KORVA v1.1a - piano score editor, player and tutor. Keep practising!";

GlobalConfig globalConfig;
