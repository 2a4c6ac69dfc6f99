// The note-entry settings that outlive the entry window: the clef notes go into and the
// duration new notes get. The tool bars and the clef buttons set them; note entry reads them.
#pragma once

#include <cstdint>

// kTreble or kBass: the clef the entry window shows and edits.
extern int16_t entryClef;
// A duration type: kQuarterNote at start, then what the note tool bar chose.
extern int16_t entryDuration;
