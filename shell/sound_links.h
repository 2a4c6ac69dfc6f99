// The sound device as the program uses it: opened before the graphics screen, closed at
// shut-down, and joined to the screens that playback draws on.
#pragma once

// Installs the sound layer's hooks, opens the device chosen on the command line (or the
// first one found), says which one is in use and sets up the sixteen channels.
void openSound();
void closeSound();

// Points the playback hooks at the keyboard view, the score view and the measure scroll bar.
void linkPlayback();
void unlinkPlayback();
