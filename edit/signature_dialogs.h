// The Key Signature and Time Signature dialogs and the commands around them.
#pragma once

// The key (0..15) and scope chosen; false when cancelled. The dialog starts with key.
bool keySignatureDialog(int& key, int& scope);
// Numerator 1..99, denominator 1, 2, 4, 8 or 16 (as it was when no button is chosen) and
// scope; false when cancelled.
bool timeSignatureDialog(int& numerator, int& denominator, int& scope);

// The commands of the measure box: the dialog, then the song and the screen.
void keySignatureCommand();
void timeSignatureCommand();
