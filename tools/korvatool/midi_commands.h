// korvatool's MIDI commands: import and export, through the program's own import and export.
#pragma once

int importCommand(int argc, char** argv);
int exportCommand(int argc, char** argv);
