// The note-entry window joined to the main screen: its hooks in the score view, the whole-song
// commands, the main loop and the sound layer.
#pragma once

void linkEntryWindow();
void unlinkEntryWindow();
