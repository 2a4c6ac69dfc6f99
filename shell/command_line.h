// The command line: sound device options, MPU-401 port and interrupt, overlay memory options.
#pragma once

// Examines the arguments from the last to the first (so the leftmost device option wins),
// setting soundDeviceCode, mpuIrq and mpuPort. "-?" prints the usage text and ends the program.
void parseCommandLine(int argc, const char* const* argv);

void printUsage();
