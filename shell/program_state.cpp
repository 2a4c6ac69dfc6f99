/*
 * Defines the start-up defaults; globalConfig holds a pointer to drawPressedIn3D, so both share
 * one switch.
 */
#include "shell/program_state.h"

#include "piano3d/keyboard_colours.h"

int16_t startupPhase = 0;
int16_t soundDeviceCode = 0;
int16_t mpuIrq = 0;
int16_t mpuPort = 0;

const char* const closingLine =
    "KORVA v1.1a - piano score editor, player and tutor. Keep practising!";

GlobalConfig globalConfig{.draw3D = &drawPressedIn3D};
