// korvatool's song commands: dump and resave, through the program's own reader and writer.
#pragma once

int dumpCommand(int argc, char** argv);
int resaveCommand(int argc, char** argv);
