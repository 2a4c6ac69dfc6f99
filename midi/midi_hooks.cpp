/*
 * Holds the one MidiHooks object, its slots null until set.
 */
#include "midi/midi_hooks.h"

MidiHooks midiHooks;
