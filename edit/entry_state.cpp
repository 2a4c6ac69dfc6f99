#include "edit/entry_state.h"

#include "song/codes.h"

int16_t entryClef = kTreble;
int16_t entryDuration = kQuarterNote;
