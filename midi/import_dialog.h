// The import dialog: the tracks for the clefs, the measures, the clef choice and the
// quantisation grids, with Play and Play All to listen to the choice through the MIDI device.
#pragma once

#include "midi/midi_import.h"

enum ImportDialogResult { kImportDialogOk = 0, kImportDialogCancel = 1, kImportDialogNew = 2 };

// path is the scanned file's DOS path (opened again for listening). The settings are the
// starting values and, on OK, the chosen ones.
int importDialog(const char* path, MidiScan& scan, ImportSettings& settings);
