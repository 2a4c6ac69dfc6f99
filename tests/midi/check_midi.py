#!/usr/bin/python3
"""Prints a MIDI file as an independent reader sees it: the division, then per track its name
and every sounding note as channel (1-16), absolute tick and key."""
import sys

import mido

midi = mido.MidiFile(sys.argv[1])
print(f"format {midi.type} division {midi.ticks_per_beat} tracks {len(midi.tracks)}")
for number, track in enumerate(midi.tracks, 1):
    now = 0
    print(f"track {number} {track.name!r}")
    for message in track:
        now += message.time
        if message.type == "note_on" and message.velocity > 0:
            print(f"  {message.channel + 1} {now} {message.note}")
