// The MIDI import joined to the shell: its status texts, the question that interrupts a long
// notation, the view of the new song and whether the sound device plays MIDI.
#pragma once

void linkMidiImport();
void unlinkMidiImport();
