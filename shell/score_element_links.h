// The chord box's "Label" and "Create" and the measure box's "Key", "Time", "End" and "Lyric"
// joined to their commands; each works on the whole song, around the note-entry window.
#pragma once

void linkScoreElementCommands();
