// The small pictures of the key and time signature dialogs: a white field with a five-line
// staff and a treble clef, the key's names and signs or the time's two numbers.
#pragma once

// 120 x 96 at (x, y): the key's two name lines and its signs on the staff.
void drawKeyPicture(int x, int y, int key);
// 80 x 64 at (x, y): the numerator above the denominator.
void drawTimePicture(int x, int y, int numerator, int denominator);
