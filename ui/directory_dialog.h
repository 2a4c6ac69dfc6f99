// The directory dialog: a name field, the files matching a pattern, the subfolders, the path
// and an info line, with OK, Cancel and Help. It remembers where it was last left and puts the
// program's own working folder back when it closes.
#pragma once

#include <cstdint>

#include "core/text_string.h"

struct FileEntry {
    FarTextString name;  // as the system reports it (upper case)
    int32_t size = 0;
    uint16_t date = 0;  // DOS date: year - 1980 in bits 9-15, month 5-8, day 0-4
    uint16_t time = 0;  // DOS time: hours in bits 11-15, minutes 5-10
};

// Modes 3, 5, 7 and 9 save (the name field starts with the current file name in path), the
// others load (the field starts with the pattern). A typed name without an extension gets
// ".MID" in modes 4 and 5, ".BUF" in 6 and 7, ".LRC" in 8 and 9, else ".PNO".
// Returns 0 with the chosen file's full path in path, or 1 when cancelled. A pattern the user
// types replaces pattern.
int chooseFile(int mode, const char* title, TextString& pattern, TextString& path);

bool isSaveMode(int mode);
const char* defaultExtension(int mode);
// Puts the program's working folder back when a directory dialog is open: for a quit that
// ends the program from inside the dialog.
void restoreProgramFolder();
// Forgets the remembered location (the next dialog opens in the program's folder).
void forgetDialogLocation();
